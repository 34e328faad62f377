procedure Act(Key: Char);
begin
  case Key of
    'a':
    begin
      Add;
    end;
    'd':
    begin
      Delete;
      Refresh;
    end;
    'q':
    begin
      Quit;
    end;
  end;
end;
