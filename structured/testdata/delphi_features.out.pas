unit Modern;

interface

type
  TProc<T> = reference to procedure(const A: T);

  [ComponentPlatforms(pidWin32)]
  TWidget = class sealed(TComponent, IInterface)
  strict private
    type
      TInner = record
        X: Integer;
        class operator Add(const A, B: TInner): TInner;
      end;
    const
      Max = 10;
    var
      FItems: TArray<TInner>;
  strict protected
    procedure Paint; virtual; abstract;
  public
    final var
      FLimit: Integer;
    final class var
      FShared: Integer;
  public
    [Weak] FOwner: TObject;
    constructor Create(AOwner: TComponent); override;
    property Items[Index: Integer]: TInner read GetItem; default;
  end;

  TStringHelper = record helper for string
    function Upper: string;
  end;

implementation

constructor TWidget.Create(AOwner: TComponent);
begin
  inherited Create(AOwner);
  for var I := 0 to Max do
    FItems[I].X := I;
  TThread.Queue(nil,
    procedure
    begin
      Paint;
    end);
  with TStringList.Create do
    try
      Add('x');
    finally
      Free;
    end;
  try
    Run;
  except
    on E: EAbort do
      ;
    on E: Exception do
    begin
      Log(E.Message);
      raise;
    end;
  end;
end;

function TStringHelper.Upper: string;
var
  S: string;
begin
  S := Self;
  case Length(S) of
    0:
      Exit('');
    1..5:
      begin
        Result := S;
      end
  else
    Result := UpperCase(S);
  end;
end;

end.
