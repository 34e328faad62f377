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
end;
(* a comment
     over lines *)
Finish; // done
asm
  mov eax, 1
end;
