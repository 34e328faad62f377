unit Broken;
interface
implementation
procedure Lost;
begin
  if A then
  begin
    B;
    { the end of this block is missing }
  end;

procedure Found;
begin
  C;
end;

function Gen<T>(const X: T): T;
begin
  Result := X;
end;

procedure Stray;
begin
end;
end;
end.
