type
  TRec = record
    Count: Integer;     // how many there are,
                        // never below zero
                        // and never above Max
    Name: string;       { its name }
                        { in capitals }
    Size: Word;	// in bytes,
                // past the tab
    Flag: Boolean;
    // a remark about Last
    Last: Integer;
  end;
