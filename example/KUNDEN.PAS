PROGRAM Kunden;
{ Kundenliste: liest Kunden ein und zeigt sie
      nach Namen sortiert an }
USES crt;

CONST MAXKUNDEN = 50;
        TITEL = 'Kunden aus M}nchen';

TYPE tKunde = RECORD
name : STRING[30];
     ort  : string[20];
  umsatz : real;
END;
tKundenFeld = ARRAY[1..MAXKUNDEN] OF tKunde;

VAR kunden : tKundenFeld;
anzahl, i : integer;
    taste : char;

{$I HILFEN.INC}

BEGIN
clrscr;   textcolor( 15 );
WRITELN(TITEL);
anzahl := 0;
REPEAT
inc(anzahl);
write('Name: '); readln(kunden[anzahl].name);
write('Ort : '); readln(kunden[anzahl].ort);
kunden[anzahl].umsatz := 0.0;
write('Weiter (J/N)? ');
taste := upcase(readkey);
writeln;
UNTIL (taste <> 'J') OR (anzahl = MAXKUNDEN);
sortiere(kunden, anzahl);
FOR i := 1 TO anzahl DO
BEGIN
CASE kunden[i].ort[1] OF
'A'..'M' : textcolor(10);
'N'..'Z' : textcolor(14);
ELSE textcolor(15);
END;
writeln(i:3, '  ', kunden[i].name, ' { kein Kommentar } ', kunden[i].ort);
END;
writeln('Umsatz gesamt: ', summe(kunden, anzahl):10:2);
END.
