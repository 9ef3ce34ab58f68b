// The graph as the score screen paints it, over whatever the store at path holds.
#pragma once

#include <string>

#include "game/ScoreGraph.h"
#include "game/ScoreStore.h"
#include "platform/TCanvas.h"
#include "platform/TPlatformError.h"
#include "platform/store/TRegistry.h"

inline void DrawStoredGraph(TRegistry& store) {
  if (!store.OpenKey(ScoresKey, true) && !store.OpenKeyReadOnly(ScoresKey)) return;
  constexpr TSize Size{489, 361};
  TBitmap bitmap(Size.Width, Size.Height);
  TCanvas canvas(bitmap);
  try {
    DrawScoreGraph(canvas, Size, store);
  } catch (const TPlatformError&) {
    // A value that is not a score ends the drawing with the store's message, as it should.
  }
  store.CloseKey();
}
