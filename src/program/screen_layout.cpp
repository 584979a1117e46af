#include "program/screen_layout.h"

namespace tv::program {

void ApplyScreenLayout(TForm1& f) {
  const double W = f.ScreenWidth();
  const double H = f.ScreenHeight();

  f.stop.Hide();
  // Panels that must not show at start are hidden here too, as their subsystems add them to the design.
  f.pass.SetOpacity(0);
  f.fon.SetOpacity(0);

  f.datok.SetX(W - 10 - f.datok.Width());
  f.verh.SetY(f.LOG.Height() + 20);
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
  f.Labzadt.SetY(f.LOG.Y() + f.LabZad.Height());
  f.Imes2.SetY(H - f.niz.Height() - f.Imes2.Height() - 20);
  // Centred across the screen, whatever its width (the design places it for 1920).
  f.Imes2.SetX((W - f.Imes2.Width()) / 2);
  f.vizar.SetHeight(f.graf.Height());
  f.Info.SetWidth(f.butnas.Width() - 20);
  f.Info.SetX(f.butnas.X() + 10);
  f.Info.SetY(f.butnas.Y() + f.butnas.Height() + 10);
  f.Info.SetHeight(f.graf.Height() - f.Info.Y() + f.graf.Y());

  f.SetSize(W, H);
  f.Realign();
}

}  // namespace tv::program
