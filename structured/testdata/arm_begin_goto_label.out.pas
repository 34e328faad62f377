procedure Act(Key: Char);
label
  Again;
begin
  case Key of
    'a':
      begin
        Add;
      end;
    'd':
      begin
        Delete;
      end;
    'r':
      Again:
      begin
        Retry;
      end;
  end;
end;
