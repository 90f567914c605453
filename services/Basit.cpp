// SPDX-License-Identifier: MIT
#include "services/Basit.h"

#include "GameSettings.h"
#include "platform/Context.h"
#include "platform/Object.h"

namespace {

// Stateless but for the log, which lives as long as the engine: a callback
// that arrives after its scene has gone still has somewhere to write. The
// log lines are the game's own, "Sucess" included: tools match them as they
// are (see docs/GLOSSARY.md).
pf::Completion SignInResult(pf::DebugLog& log) {
  return [&log](bool success) { log.Write(success ? "Login Sucess" : "Login failed"); };
}

pf::Completion ReportResult(pf::DebugLog& log) {
  return [&log](bool success) { log.Write(success ? "Update Score Success" : "Update Score Fail"); };
}

}  // namespace

Basit::Basit() : leaderboard(ayar::kLeaderboardId) {}

void Basit::Start() {
  pf::GameServicesClient* client = ctx().online.gameServices;
  if (!client) return;
  client->SetDebugLogging(true);
  ctx().online.social.Activate(*client);
  LogIn();
}

void Basit::LogIn() {
  if (!ctx().online.social.active()) return;
  ctx().online.social.localUser().Authenticate(SignInResult(ctx().log));
}

void Basit::OnAddScoreToLeaderBorad(int value) {
  auto& social = ctx().online.social;
  if (!social.active() || !social.localUser().authenticated()) return;
  social.ReportScore(static_cast<std::int64_t>(value), leaderboard, ReportResult(ctx().log));
}

void Basit::OnShowLeaderBoard() {
  auto* client = dynamic_cast<pf::GameServicesClient*>(ctx().online.social.active());
  if (!client) {
    ctx().log.Write("leaderboard unavailable: game services are not active");
    return;
  }
  client->ShowLeaderboard(leaderboard);
}

void Basit::OnLogOut() {
  auto* client = dynamic_cast<pf::GameServicesClient*>(ctx().online.social.active());
  if (!client) {
    ctx().log.Write("sign-out unavailable: game services are not active");
    return;
  }
  client->SignOut();
}
