// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Engine.h"
#include "scenes/Varliklar.h"

// One builder per screen; each creates and wires every object of its scene.
void AnaMenuSahnesi(pf::Engine& e, Varliklar& v);
void OyunModuSahnesi(pf::Engine& e, Varliklar& v);
void LevelSecimiSahnesi(pf::Engine& e, Varliklar& v);
void LevelOyunuSahnesi(pf::Engine& e, Varliklar& v);
void SurvivalSahnesi(pf::Engine& e, Varliklar& v);
void DilSecimiSahnesi(pf::Engine& e, Varliklar& v);
void MarketSahnesi(pf::Engine& e, Varliklar& v);

// Registers the seven scenes and asks for the first one.
void SahneleriKaydet(pf::Engine& e, Varliklar& v);
