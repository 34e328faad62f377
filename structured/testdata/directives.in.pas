{ Directives inside a conditional of directives only keep their offset
  from it; the Mac Pascal spellings are conditionals too. }
unit Settings;
{$IFDEF DEBUG}
    {$DEFINE TRACE}
    {$IFNDEF QUIET}
	{$DEFINE VERBOSE}
    {$ENDIF}
{$ELSE}
    {$OPTIMIZATION ON}
{$ENDIF}
{$ifc defined CPUPOWERPC}
	{$setc TARGET_PPC := TRUE}
{$elsec}
	{$setc TARGET_PPC := FALSE}
{$endc}
interface
const
{$IFDEF TRACE}
    {$DEFINE LOGGED}
Level = 2;
{$ENDIF}
implementation
end.
