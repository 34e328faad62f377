unit Codes;

interface

const
    kFirst = 1;
    kSecond = 2;
    kThird = 3;

implementation

end.
