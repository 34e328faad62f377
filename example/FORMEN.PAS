UNIT Formen;
{ Geometrische Formen als Klassen }
INTERFACE

TYPE
TForm = CLASS(tobject)
PRIVATE
fName : STRING;
PUBLIC
CONSTRUCTOR create(CONST aName : STRING);
FUNCTION flaeche : REAL; VIRTUAL;
PROCEDURE zeige;
END;

TKreis = CLASS(TForm)
PRIVATE
fRadius : REAL;
PUBLIC
CONSTRUCTOR create(r : REAL);
FUNCTION flaeche : REAL; OVERRIDE;
END;

PROCEDURE zeigeAlle;

IMPLEMENTATION

CONSTRUCTOR TForm.create(CONST aName : STRING);
BEGIN
INHERITED create;
fName := aName;
END;

FUNCTION TForm.flaeche : REAL;
BEGIN
flaeche := 0;
END;

PROCEDURE TForm.zeige;
BEGIN
WRITELN(fName, ': ', flaeche:8:2);
END;

CONSTRUCTOR TKreis.create(r : REAL);
BEGIN
INHERITED create('Kreis');
fRadius := r;
END;

FUNCTION TKreis.flaeche : REAL;
BEGIN
flaeche := PI * SQR(fRadius);
END;

PROCEDURE zeigeAlle;
VAR k : TKreis;
BEGIN
k := TKreis.create($0A / 4);
TRY
k.zeige;
FINALLY
k.free;
END;
END;

END.
