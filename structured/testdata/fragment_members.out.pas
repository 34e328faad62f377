{ The members of a class, included into its body. }
  private
    FCount: Integer;
    procedure SetCount(Value: Integer);
  public
    property Count: Integer read FCount write SetCount;
