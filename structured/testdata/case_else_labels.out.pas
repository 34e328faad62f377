procedure Describe(Kind: Integer);
begin
  case Kind of
    0: Write('none');
    1:
      begin
        Write('one');
      end;
    else
      Write('many');
  end;
  case Kind of
    2: Write('two');
    else
      Write('other');
  end;
  case Kind of
    3: Write('three');
    else Write('more');
  end;
end;
