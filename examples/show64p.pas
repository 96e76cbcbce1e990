{ SPDX-License-Identifier: MIT }
{ Shows a KORVANTIS image block (x_NAME.64P) with Free Pascal's ptcgraph unit.

  Turbo Pascal's Graph unit reads the file whole with one PutImage. ptcgraph keeps its own
  layout in PutImage's buffer (ImageSize(0, 0, 63, 63) is 8204 bytes there, not 2054), so this
  program unpacks the block itself: width - 1 and height - 1 as 16-bit little-endian words
  (63, 63), then for each row, top first, four plane rows of 8 bytes for the colour bits 8, 4,
  2 and 1, the leftmost pixel in bit 7, then two spare bytes.

  fpc show64p.pas && ./show64p x_FLOWER.64P      (a key ends it) }
program Show64P;

{$mode objfpc}

uses
  cthreads, ptcgraph, ptccrt;

const
  Side = 64;
  PlaneRow = Side div 8;                    { bytes of one plane row }
  RowBytes = 4 * PlaneRow;                  { the four plane rows of one pixel row }
  BlockSize = 4 + RowBytes * Side + 2;      { 2054 }

type
  TBlock = array[0..BlockSize - 1] of Byte;

{ Reads the whole file into Block; false, with the reason in Why, when it is not a 64 x 64
  image block. }
function ReadBlock(const Name: string; out Block: TBlock; out Why: string): Boolean;
var
  F: file;
  Size, Got: LongInt;
begin
  Result := False;
  Assign(F, Name);
  {$I-} Reset(F, 1); {$I+}
  if IOResult <> 0 then
  begin
    Why := 'cannot be opened';
    Exit;
  end;
  Size := FileSize(F);
  Got := 0;
  if Size = BlockSize then
    BlockRead(F, Block, BlockSize, Got);
  Close(F);
  if Size <> BlockSize then
    Why := 'not 2054 bytes long'
  else if Got <> BlockSize then
    Why := 'cannot be read'
  else if (Block[0] <> 63) or (Block[1] <> 0) or (Block[2] <> 63) or (Block[3] <> 0) then
    Why := 'not a 64 x 64 image block'
  else
    Result := True;
end;

{ The colour number of pixel (Column, Row): one bit from each plane row, 8 first. }
function PixelColour(const Block: TBlock; Column, Row: Integer): Word;
var
  Plane, At: Integer;
begin
  Result := 0;
  for Plane := 0 to 3 do
  begin
    At := 4 + Row * RowBytes + Plane * PlaneRow + Column div 8;
    if (Block[At] and ($80 shr (Column mod 8))) <> 0 then
      Result := Result or ($8 shr Plane);
  end;
end;

var
  Block: TBlock;
  Name, Why: string;
  Driver, Mode: SmallInt;
  Row, Column: Integer;
begin
  Name := 'x_FLOWER.64P';
  if ParamCount >= 1 then
    Name := ParamStr(1);
  if not ReadBlock(Name, Block, Why) then
  begin
    WriteLn(StdErr, 'show64p: ', Name, ': ', Why);
    Halt(1);
  end;

  WindowTitle := Name;
  Driver := VGA;
  Mode := VGAHi;
  InitGraph(Driver, Mode, '');
  if GraphResult <> grOk then
  begin
    WriteLn(StdErr, 'show64p: no graphics: ', GraphErrorMsg(GraphResult));
    Halt(1);
  end;
  { Where Turbo Pascal's PutImage(0, 0, Block, NormalPut) would draw it. }
  for Row := 0 to Side - 1 do
    for Column := 0 to Side - 1 do
      PutPixel(Column, Row, PixelColour(Block, Column, Row));
  ReadKey;
  CloseGraph;
end.
