/*
 * Draws the gradient bands and frames for the kit's painters and picks their colours. A caller
 * takes one reading of the palette, gets its colours from LookOf, then lays bands first and the
 * cut frame over them. Nothing is kept between calls except the canvas's pen and brush settings.
 */
#include "kit/KX_Style.h"

#include "platform/TCanvas.h"

// For an area from 0 to 75 the band covers columns 1 to 73, leaving 0 and 74 to the frame. A
// height of zero or less draws nothing.
void DrawBand(TCanvas& canvas, const TRect& area, int top, int height, TColor start, TColor end) {
  GradientFill(canvas, area.Left + 1, top, area.Width() - 2, height, start, end, TGradientDirection::Vertical);
}

void DrawCutFrame(TCanvas& canvas, const TRect& area, TColor color) {
  canvas.Pen.Color = color;
  // Set before RoundRect, which would otherwise fill over the bands.
  canvas.Brush.Style = bsClear;
  canvas.RoundRect(area.Left, area.Top, area.Right, area.Bottom, 3, 3);
}

// Each edge is a pen line that leaves out its end pixel, so the two colours meet at the corners
// the light falls on.
void DrawClassicFrame(TCanvas& canvas, const TRect& area, TFrame frame) {
  const int right = area.Right - 1;
  const int bottom = area.Bottom - 1;
  canvas.Brush.Color = clBtnFace;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(area);
  canvas.Brush.Style = bsClear;
  canvas.Pen.Style = psSolid;
  canvas.Pen.Color = frame == TFrame::Raised ? clWhite : clBtnShadow;
  canvas.MoveTo(right, area.Top);
  canvas.LineTo(area.Left, area.Top);
  canvas.LineTo(area.Left, bottom);
  // Continues from the pen's position at the bottom left, so the order of these lines matters.
  canvas.Pen.Color = frame == TFrame::Raised ? clBtnShadow : clWhite;
  canvas.LineTo(right, bottom);
  canvas.LineTo(right, area.Top);
}

TKX_Look LookOf(const TKX_Palette& palette) {
  // Gutter and separator lines match their fills here; only the separator's gutter line stands
  // out.
  if (palette.NoVisualStyle)
    return {.Classic = true,
            .Text = clWindowText,
            .SelectedText = clHighlightText,
            .DisabledText = clGrayText,
            .ItemBackground = clMenu,
            .Gutter = clBtnFace,
            .GutterLine = clBtnFace,
            .SeparatorBackground = clInactiveBorder,
            .SeparatorLine = clInactiveBorder,
            .SeparatorGutter = clMenu,
            .SeparatorGutterLine = clBtnShadow};
  return {.Classic = false,
          .Text = palette.FontColor,
          .SelectedText = palette.FontSelectedColor,
          .DisabledText = palette.FontDisabledColor,
          .ItemBackground = palette.ItemBackgroundColor,
          .Gutter = palette.GutterColor,
          .GutterLine = palette.LineColor,
          .SeparatorBackground = palette.SeparatorBackgroundColor,
          .SeparatorLine = palette.LineColor,
          .SeparatorGutter = palette.GutterColor,
          .SeparatorGutterLine = palette.LineColor};
}
