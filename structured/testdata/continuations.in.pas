procedure Draw(const Canvas: TCanvas;
Color: TColor);
begin
Total := First +
Second;
Call(Alpha,
Beta,
Gamma);
List := [
One, Two];
  if (A > B) and
     (C > D) then
    Go;
if Ready and
Steady then
Go;
if Ready
and Steady
then
Go;
while Count > 0
do
Dec(Count);
Result := Combine(Left,
Scale(Right,
Factor));
end;

type
TKind = (kOne, kTwo,
kThree);
TPair = record
First,
Second: Integer;
end;

const
Names: array[0..1] of string = (
'a',
'b'
);
