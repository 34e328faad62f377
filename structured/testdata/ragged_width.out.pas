program Ragged;
begin
  a := 1;
  while a < 9 do
    a := a + 1;
  if a > 2 then
  begin
    b := 2;
    c := 3;
  end;
end.
