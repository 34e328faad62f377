procedure Classify(N: Integer);
begin
  if N < 0 then
    Negative
  else
  if N = 0 then
    Zero
  else
  if N < 10 then
  begin
    Small;
  end
  else
  if N < 100 then
    Medium
  else
    Large;
end;
