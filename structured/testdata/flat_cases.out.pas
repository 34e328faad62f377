procedure Dispatch(C: Char);
begin
  case C of

  'a': Add;
  'b',
  'c':
    Both;
  'd':
    begin
      Drop;
    end;
  else
    Other;
  end;
  case Kind of
  kOne: One;
  kTwo:
    Two;
  end;
end;
