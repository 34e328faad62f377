{ A file whose sections step four columns, its routine bodies three and
  the rest two. }
unit Steps;

interface

type
    TCounter = class
    private
        FCount: Integer;
    public
        procedure Add(N: Integer);
    end;

implementation

procedure TCounter.Add(N: Integer);
var
    I: Integer;
begin
   for I := 1 to N do
     if I > 0 then
       begin
         Inc(FCount);
       end;
   if FCount > 100 then
     FCount := 0;
end;

procedure Reset;
var
    Total: Integer;
begin
   Total := 0;
   while Total < 10 do
     Inc(Total);
end;

end.
