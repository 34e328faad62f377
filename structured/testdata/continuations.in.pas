procedure Draw;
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
end;
