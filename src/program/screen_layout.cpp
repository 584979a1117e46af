#include "program/screen_layout.h"

#include <algorithm>
#include <cmath>

#include "program/menu_tiles.h"

namespace tv::program {
namespace {

// The start summary beside the chart: its full width, and its share of the chart box on a narrow screen,
// where the chart needs the room for its twelve month labels.
constexpr double kSummaryWidth = 330;
constexpr double kSummaryShare = 0.3;

void PlaceSummaryAndChart(TForm1& f) {
  f.vizar.SetWidth(std::min(kSummaryWidth, std::round(f.graf.Width() * kSummaryShare)));
  tv::form::Margins around = f.PlotGrid1.GetMargins();
  around.left = f.vizar.X() + f.vizar.Width() + 16;
  f.PlotGrid1.SetDock(f.PlotGrid1.GetDock(), around);
}

// The key legend under the main menu needs this much for its twelve lines; on a low screen the five
// main-menu tiles (with their highlights and captions) give up height for it, down to kLowestTile.
constexpr double kLegendRoom = 250;
constexpr double kLowestTile = 60;

void FitMainMenu(TForm1& f, double menu_room) {
  constexpr int kTiles = 5;
  const double tile = std::clamp(std::floor((menu_room - kLegendRoom) / kTiles) - 10, kLowestTile, kMainTileHeight);
  for (tv::form::Control* item : {&f.butkar, &f.butdoc, &f.butU, &f.Ser, &f.butnas}) {
    item->SetHeight(tile);
    for (tv::form::Control* part : item->Children()) part->SetHeight(tile);
  }
}

// How far the word under the job count moves up into the count's own empty lower margin.
constexpr double kCountWordLift = 8;

}  // namespace

void ApplyScreenLayout(TForm1& f) {
  const double W = f.ScreenWidth();
  const double H = f.ScreenHeight();

  f.stop.Hide();
  // Panels that must not show at start are hidden here too, as their subsystems add them to the design.
  f.pass.SetOpacity(0);
  f.fon.SetOpacity(0);

  f.datok.SetX(W - 10 - f.datok.Width());
  f.verh.SetY(f.LOG.Height() + 20);
  f.verh.SetWidth(W);
  f.butkar.SetY(f.verh.Y() + f.verh.Height() + 10);
  f.graf.SetY(f.butkar.Y());
  f.graf.SetX(f.butkar.Width() + 20);
  f.textlist.SetWidth(f.butkar.Width());
  f.textlist.SetY(f.butkar.Y());
  f.textlist.SetX(W - 12 - f.textlist.Width());
  f.graf.SetWidth(W - f.butkar.Width() - 40 - f.textlist.Width());
  f.niz.SetHeight(f.verh.Height());
  f.graf.SetHeight(H - f.verh.Y() - 30 - 2 * f.verh.Height());
  f.textlist.SetHeight(f.graf.Height());
  FitMainMenu(f, f.graf.Height());
  f.butdoc.SetY(f.butkar.Y() + f.butkar.Height() + 10);
  f.butU.SetY(f.butdoc.Y() + f.butdoc.Height() + 10);
  f.Labser.SetEnabled(true);
  f.Ser.SetY(f.butU.Y() + f.butU.Height() + 10);
  f.butnas.SetY(f.Ser.Y() + f.Ser.Height() + 10);
  f.LabZad.SetY(f.LOG.Y());
  f.LabZad.SetX(f.LOG.X() + f.LOG.Width());
  f.LabZad.SetWidth(f.datok.X() - f.LabZad.X());
  f.Labzadt.SetWidth(f.LabZad.Width());
  f.Labzadt.SetX(f.LabZad.X());
  // Close under the count, so that the account card, centred on the lowest screen, clears the word.
  f.Labzadt.SetY(f.LOG.Y() + f.LabZad.Height() - kCountWordLift);
  f.Imes2.SetY(H - f.niz.Height() - f.Imes2.Height() - 20);
  // Centred across the screen, whatever its width (the design places it for 1920).
  f.Imes2.SetX((W - f.Imes2.Width()) / 2);
  f.vizar.SetHeight(f.graf.Height());
  PlaceSummaryAndChart(f);
  f.Info.SetWidth(f.butnas.Width() - 20);
  f.Info.SetX(f.butnas.X() + 10);
  f.Info.SetY(f.butnas.Y() + f.butnas.Height() + 10);
  f.Info.SetHeight(f.graf.Height() - f.Info.Y() + f.graf.Y());

  f.SetSize(W, H);
  f.Realign();
}

}  // namespace tv::program
