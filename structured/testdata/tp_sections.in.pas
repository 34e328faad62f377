PROGRAM Demo;
USES Crt, Dos;
CONST Max = 10;
TYPE TArr = ARRAY[1..Max] OF INTEGER;
PRec = ^TRec;
TRec = RECORD
A, B: INTEGER;
END;
VAR A: TArr;
I: INTEGER;

PROCEDURE Fill(VAR X: TArr);
VAR J: INTEGER;
BEGIN
FOR J := 1 TO Max DO
X[J] := J * 2;
END;

FUNCTION Sum(CONST X: TArr): LONGINT;
VAR S: LONGINT; J: INTEGER;
BEGIN
S := 0;
FOR J := 1 TO Max DO S := S + X[J];
Sum := S;
END;

BEGIN
ClrScr;
Fill(A);
IF Sum(A) > 100 THEN
WriteLn('big')
ELSE
WriteLn('small');
REPEAT
I := I + 1;
UNTIL KeyPressed;
END.
