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

type
  TPair = record
    First,
    Second: Integer;
  end;

const
  Names: array[0..1] of string = (
    'a',
    'b'
  );
