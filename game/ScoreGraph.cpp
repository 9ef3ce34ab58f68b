// The score graph: the frame, the line through the last games and the average of all.
#include "game/Unit1.h"

// FIXME: draws the stored scores once the graph is written.
void TForm1::PaintBox1Paint(TObject*) {}
