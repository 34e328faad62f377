{ The declarations of a type section, included into it. }
{$ifdef read_interface}
TColor = (Red, Green);
[Packed]
TPoint = record
X, Y: Integer;
end;
generic TList<T> = class
Items: array of T;
end;
TMap<K, V> = class
end;
Origin: TPoint;
Count, Total: Integer;
{$endif}
{$ifdef read_implementation}
procedure Reset;
begin
Count := 0;
end;
{$endif}
