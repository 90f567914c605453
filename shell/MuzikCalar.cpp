#include "shell/MuzikCalar.h"

#include "shell/Sesler.h"

MuzikCalar::MuzikCalar() {
  Operation("Cal", [this] { Cal(); });
}

void MuzikCalar::Cal() {
  if (!kaynak || !sesler) return;
  kaynak->clip = &sesler->MuzikHazirla();
  kaynak->Play();
}
