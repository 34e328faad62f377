program Records;
type TPoint = record
x, y: Integer;
end;
TLine = array[1..2] of TPoint;
var P: record
name: string;
end;
Q: TPoint;
begin
end.
