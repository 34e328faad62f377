{ A file of statements only, as an include file
  may be. }
Start;
if Ready then
begin
// before the branches
{$IFDEF DEBUG}
if Verbose then
Trace('a');
{$ELSE}
if Quiet then
{$ENDIF}
Trace('b');
if Empty then
begin
// nothing to do
end;
{$IFDEF LOG}
Log;
{$ENDIF}
// the last words of the block
end;
repeat
Next;
{ until the end }
{$IFDEF SLOW}
Wait;
{$ENDIF}
until Done;
try
Work;
// nothing may fail
except
Recover;
end;
  (* a comment
       over lines *)
Finish; // done
asm
  mov eax, 1
end;
if Idle then
begin
// nothing to do at the top either
end;
