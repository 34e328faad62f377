procedure Run(X: Integer);
label
  Again;
var
  I: Integer;
begin
  Again:
  if X > 0 then
    Dec(X)
  else if X < 0 then
    Inc(X)
  else
  begin
    X := 1;
  end;
  for I := 0 to 9 do
    while X > I do
      Dec(X);
  with Self do begin
    Foo;
  end;
  case X of
    0: Zero;
    1, 2:
      begin
        Small;
      end;
    3:
      Three;
  else
    Other;
  end;
  repeat
    Dec(X);
  until (X = 0) or
        Done;
  try
    Work;
  except
    on E: EAbort do
      Log(E);
  end;
  try
    Work;
  finally
    Cleanup;
  end;
  if X = 0 then goto Again;
end;
