unit Shapes;

interface

uses
SysUtils, Classes,
Types;

type
TShapeKind = (skCircle, skSquare,
skTriangle);
TOnChange = procedure(Sender: TObject; var Handled: Boolean) of object;

TShape = class(TPersistent)
strict private
FKind: TShapeKind;
FOnChange: TOnChange;
protected
procedure Changed; virtual;
class function Count: Integer;
public
constructor Create(AKind: TShapeKind);
property Kind: TShapeKind read FKind write FKind;
end;

TPoint3 = packed record
X, Y: Integer;
case Boolean of
True: (Z: Integer);
False: (W: Word;
V: Word);
end;

const
MaxShapes = 10;

function Area(const S: TShape; out A: Double): Boolean;

implementation

procedure TShape.Changed;
begin
if Assigned(FOnChange) then
FOnChange(Self, FHandled);
end;

class function TShape.Count: Integer;
begin
Result := 0;
end;

constructor TShape.Create(AKind: TShapeKind);
begin
inherited Create;
FKind := AKind;
end;

function Area(const S: TShape; out A: Double): Boolean;
var
I: Integer;

procedure Reset;
begin
A := 0;
end;

begin
Reset;
Result := True;
end;

initialization
RegisterShapes;
finalization
UnregisterShapes;
end.
