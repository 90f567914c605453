// SPDX-License-Identifier: MIT
#pragma once

#include "scenes/Ortak.h"

// One builder per screen; each creates and wires every object of its scene.
void AnaMenuSahnesi(const Kit& k);
void OyunModuSahnesi(const Kit& k);
void LevelSecimiSahnesi(const Kit& k);
void LevelOyunuSahnesi(const Kit& k);
void SurvivalSahnesi(const Kit& k);
void DilSecimiSahnesi(const Kit& k);
void MarketSahnesi(const Kit& k);

// Registers the seven scenes and asks for the first one.
void SahneleriKaydet(const Kit& k);
