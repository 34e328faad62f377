unit Nesting;
interface
implementation
procedure A;
begin
{ where no mode is given a comment { like this one }
goes on behind the inner close: begin
end }
X;
(* so does (* this *) one: begin
end *)
Y;
end;
{$mode delphi}
procedure B;
begin
{ here it { ends at the first close }
Y;
end;
{$modeswitch nestedcomments}
procedure C;
begin
{ one that the text's end leaves open { ends at the first close }
Z;
end;
end.
