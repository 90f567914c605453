// SPDX-License-Identifier: MIT
#include "server/Api.h"

#include <charconv>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "server/JsonBody.h"
#include "server/Names.h"

namespace srv {

using json = nlohmann::json;

namespace {

// Turns HTTP requests into JSON answers about player accounts and score boards. Handle wraps a
// request in a shared Call, Dispatch limits, routes and authenticates it, and a handler per route
// answers it. Reads are answered straight away from the directory and the boards; writes are
// submitted to the service and answered by a callback on the writer's thread, which keeps the Call
// alive until then. Answers go out through Call::Finish, which also records the metrics. Dumping
// replaces invalid UTF-8 instead of throwing.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

Response Json(int status, const json& body) { return Response{status, Dump(body), "application/json", {}}; }
Response Error(int status, const std::string& message) { return Json(status, json{{"error", message}}); }

// The segments are views into the request's target string, so that string must neither move nor
// change while they are in use. The query holds copies.
struct Target {
  std::vector<std::string_view> segments;
  std::map<std::string, std::string, std::less<>> query;
  bool badQuery = false;
};

// Splits "/v1/boards/x?limit=5" into v1, boards, x and limit = 5. Nothing is percent-decoded. A
// trailing slash adds an empty segment, so "/healthz/" has two segments and does not match the
// one-segment route.
Target ParseTarget(std::string_view target) {
  Target t;
  const auto q = target.find('?');
  // Without a '?', q is npos and the whole target is the path.
  std::string_view path = target.substr(0, q);
  while (!path.empty()) {
    if (path.front() != '/') return Target{{"\x01"}, {}, false};  // never a route
    path.remove_prefix(1);
    const auto slash = path.find('/');
    t.segments.push_back(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
  }
  if (q == std::string_view::npos) return t;
  std::string_view query = target.substr(q + 1);
  while (!query.empty()) {
    const auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    // Empty pairs, as in "a=1&&b=2", are skipped.
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    std::string key(pair.substr(0, eq));
    // A key without '=' gets an empty value, the same as "key=".
    std::string value(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    // emplace keeps the first value of a repeated key; the flag makes Dispatch answer 400 instead
    // of choosing one.
    if (!t.query.emplace(std::move(key), std::move(value)).second) t.badQuery = true;
  }
  return t;
}

// A small decimal in [lo, hi]: digits only, nothing around them.
std::optional<std::int64_t> SmallInt(const std::string& text, std::int64_t lo, std::int64_t hi) {
  // Six characters cannot overflow 64 bits and are plenty for the ranges asked for here, at most
  // 100. Leading zeros pass: "007" is 7.
  if (text.empty() || text.size() > 6) return std::nullopt;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character that is no digit, so "12x" would read as 12 without
  // the check of end. It also takes a minus sign, so "-0" would pass as 0 without the check of the
  // first character.
  if (ec != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+') return std::nullopt;
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// An integer field of a body in [lo, hi]: a JSON integer, never a float,
// string or boolean that happens to look like one.
std::optional<std::int64_t> IntField(const json& body, const char* key, std::int64_t lo, std::int64_t hi) {
  auto it = body.find(key);
  if (it == body.end()) return std::nullopt;
  // Asked first, because is_number_integer is true for unsigned values too. The upper bound is
  // compared before the cast, so a value above the signed range is refused and cannot wrap to a
  // negative one. This needs hi to be zero or more.
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    if (v > std::uint64_t(hi) || std::int64_t(v) < lo) return std::nullopt;
    return std::int64_t(v);
  }
  // Parsed integers come here when they are negative, since the parser stores the others as
  // unsigned.
  if (it->is_number_integer()) {
    const auto v = it->get<std::int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

// A missing field means English, while one that is present but no known language string, null
// included, is an error. *error is written only when the result is empty.
std::optional<Lang> LangField(const json& body, std::string* error) {
  auto it = body.find("lang");
  if (it == body.end()) return Lang::kEn;
  if (it->is_string())
    if (auto lang = ParseLang(it->get<std::string>())) return lang;
  *error = "\"lang\" must be one of \"tr\", \"en\", \"es\", \"fr\"";
  return std::nullopt;
}

json Rows(Service& service, const std::vector<BoardRow>& rows) {
  // Made an array explicitly, so that a page without rows is sent as [] and not as null.
  json entries = json::array();
  // One Each call serves the whole page. Rows that are left out do not change the ranks of the
  // others, so a page can be shorter than asked and its ranks can skip a number.
  service.directory().Each([&](auto find) {
    for (const BoardRow& r : rows) {
      const Player* p = find(r.player);
      // A player deleted a moment ago may still stand on a board that has
      // not caught up; leaving the row out is better than a row without a name.
      if (!p) continue;
      entries.push_back({{"rank", r.rank}, {"id", p->publicId}, {"name", p->name}, {"score", r.best}});
    }
  });
  return entries;
}

Response TooMany() {
  Response r = Error(429, "too many requests, slow down");
  // Retry-After counts in seconds.
  r.headers.emplace_back("Retry-After", "1");
  return r;
}

constexpr const char* kUnavailable = "the database is not answering; try again in a moment";

}  // namespace

// The state of one request, shared by its handler and any pending write callback; it goes when the
// last of them lets go. The route stays kUnknown until Dispatch has matched one, and the metrics
// are filed under it.
struct Api::Call {
  Request req;
  Responder respond;
  Service* service;
  srv::Route route = srv::Route::kUnknown;
  // Taken when the Call is made, so the measured time includes the wait for the writer.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  Target target;

  bool answered = false;

  void Finish(Response&& r) {
    // Set before anything that could throw, so that a failure further down does not make the catch
    // blocks answer a second time.
    answered = true;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    service->metrics().Observe(route, r.status, seconds);
    respond(std::move(r));
  }
};

namespace {

// A write's answer is made on the writer's thread; should making it fail,
// the client still gets an answer and the writer goes on.
template <typename Fn>
Service::Done Guarded(std::shared_ptr<Api::Call> call, Fn fn) {
  // The wrapper shares ownership of the call, which is what keeps the request alive after Handle
  // has returned.
  return [call = std::move(call), fn = std::move(fn)](WriteOp& w, bool ok) mutable {
    try {
      fn(w, ok);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "popquiz-server: answering %s failed: %s\n", RoutePattern(call->route), e.what());
      // If fn threw after it had answered, the failure is only logged.
      if (!call->answered) call->Finish(Error(500, "the server failed; try again"));
    }
  };
}

}  // namespace

// Only limits.proxies is moved from, so the numbers read after it are intact. The address limiter
// gets one figure for both of its parameters, while the player limiter has a burst figure of its
// own.
Api::Api(Service& service, ApiLimits limits)
    : service_(service),
      proxies_(std::move(limits.proxies)),
      perAddress_(limits.perAddress, limits.perAddress),
      perPlayer_(limits.perPlayer, limits.perPlayerBurst) {}

void Api::Handle(Request&& req, Responder respond) {
  auto call = std::make_shared<Call>();
  call->req = std::move(req);
  call->respond = std::move(respond);
  call->service = &service_;
  // Parsed only after the request has moved into the call: the segments point into
  // call->req.target, and moving the string afterwards could leave them dangling.
  call->target = ParseTarget(call->req.target);
  // Covers what runs before Dispatch returns. Write callbacks run later, outside this block, and
  // have Guarded for the same purpose.
  try {
    Dispatch(call);
  } catch (const std::exception& e) {
    // Nothing of what went wrong is the client's to read; the log has it.
    std::fprintf(stderr, "popquiz-server: %s %s failed: %s\n", call->req.method.c_str(), RoutePattern(call->route),
                 e.what());
    if (!call->answered) call->Finish(Error(500, "the server failed; try again"));
  }
}

void Api::Dispatch(const CallPtr& call) {
  const Request& req = call->req;
  // Comes before routing and authentication, so a refused request costs no lookup; it is counted
  // under the unknown route.
  if (!perAddress_.Off() && !perAddress_.Allow(proxies_.Client(req.address, req.forwardedFor, req.realIp)))
    return call->Finish(TooMany());
  const auto& seg = call->target.segments;
  const std::string& method = call->req.method;
  // Which route, which methods it takes, and whether it is about "me".
  const char* allow = nullptr;
  bool me = false;
  Board* board = nullptr;
  if (seg.size() == 1 && seg[0] == "healthz") {
    call->route = Route::kHealthz, allow = "GET";
  } else if (seg.size() == 1 && seg[0] == "metrics") {
    call->route = Route::kMetrics, allow = "GET";
  } else if (seg.size() >= 2 && seg[0] == "v1" && seg[1] == "players") {
    if (seg.size() == 2)
      call->route = Route::kPlayers, allow = "POST";
    else if (seg.size() == 3 && seg[2] == "me")
      call->route = Route::kMe, allow = "GET, PATCH, DELETE", me = true;
    else if (seg.size() == 4 && seg[2] == "me" && seg[3] == "name")
      call->route = Route::kMeName, allow = "POST", me = true;
  } else if (seg.size() >= 3 && seg[0] == "v1" && seg[1] == "boards") {
    if (seg.size() == 3)
      call->route = Route::kBoard, allow = "GET";
    else if (seg.size() == 5 && seg[3] == "scores" && seg[4] == "me")
      call->route = Route::kScoresMe, allow = "GET, PUT", me = true;
    // The board is looked up only for a path that matched, so an unknown path under a board gets
    // the route's 404. Past this point board is not null for kBoard and kScoresMe, and their
    // handlers rely on it.
    if (allow && !(board = service_.FindBoard(seg[2]))) return call->Finish(Error(404, "no such board"));
  }
  // A path matched no route if allow was never set, as with "/v1/players/x".
  if (!allow) return call->Finish(Error(404, "no such route; see docs/API.md"));
  const std::string_view allowed(allow);
  bool known = false;
  // Compares the method with each whole entry of the list. In "GET, PUT" the first comma is at 3,
  // so the next entry starts at 3 + 2 = 5; the lists must therefore be separated by exactly a
  // comma and one space.
  for (std::size_t at = 0; at < allowed.size();) {
    const auto comma = allowed.find(',', at);
    known |= allowed.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at) == method;
    at = comma == std::string_view::npos ? allowed.size() : comma + 2;
  }
  if (!known) {
    Response r = Error(405, "this route takes " + std::string(allow));
    r.headers.emplace_back("Allow", allow);
    return call->Finish(std::move(r));
  }
  if (call->target.badQuery) return call->Finish(Error(400, "a query parameter is given twice"));

  std::int64_t player = 0;
  if (me) {
    const std::string& auth = call->req.authorization;
    constexpr std::string_view kBearer = "Bearer ";
    if (auth.empty()) return call->Finish(Error(401, "sign in: send Authorization: Bearer SECRET"));
    Service::Auth a;
    // The scheme must match exactly, case and single space included. Anything else, or a header
    // with no secret after it, skips the lookup.
    if (auth.size() > kBearer.size() && auth.compare(0, kBearer.size(), kBearer) == 0)
      a = service_.Authenticate(std::string_view(auth).substr(kBearer.size()));
    // Checked before the player: in an outage the other answer would tell a client with a valid
    // secret to create a new account.
    if (a.unavailable) return call->Finish(Error(503, kUnavailable));
    if (!a.player) return call->Finish(Error(401, "the secret is not valid; create a new account"));
    player = *a.player;
    // Keyed by the authenticated id, so requests with a wrong secret use up nobody's allowance.
    if (!perPlayer_.Allow(std::to_string(player))) return call->Finish(TooMany());
  }

  // The method has been checked against the route's list, so the last return of a case stands for
  // the one method left: DELETE for kMe and GET for kScoresMe.
  switch (call->route) {
    case Route::kHealthz: return Health(call);
    case Route::kMetrics: return Metrics(call);
    case Route::kPlayers: return CreatePlayer(call);
    case Route::kMe:
      if (method == "GET") return Me(call, player);
      if (method == "PATCH") return Rename(call, player);
      return Delete(call, player);
    case Route::kMeName: return Reroll(call, player);
    case Route::kBoard: return TopOfBoard(call, *board);
    case Route::kScoresMe:
      // The write outlives this call, so it takes the board's name as a string of its own and
      // looks the board up again later; the read uses the board at once.
      if (method == "PUT") return Report(call, player, std::string(seg[2]));
      return MyPlace(call, player, *board);
    case Route::kUnknown:
    case Route::kCount: break;
  }
  call->Finish(Error(404, "no such route; see docs/API.md"));
}

void Api::Health(const CallPtr& call) {
  if (service_.Healthy()) return call->Finish(Json(200, json{{"ok", true}}));
  call->Finish(Json(503, json{{"ok", false}, {"error", "the database does not answer"}}));
}

void Api::Metrics(const CallPtr& call) {
  Response r;
  // This is the content type of the Prometheus text format, which the rendered body has to follow.
  r.contentType = "text/plain; version=0.0.4";
  r.body = service_.metrics().Render(service_.directory().Size(),
                                     {{service_.BoardId(), service_.FindBoard(service_.BoardId())->Size()}});
  call->Finish(std::move(r));
}

void Api::CreatePlayer(const CallPtr& call) {
  // The body may be empty here, and then the name is generated in English.
  JsonBody body = ParseBody(call->req.body, /*optional=*/true);
  if (!body.error.empty()) return call->Finish(Error(400, body.error));
  std::string error;
  auto lang = LangField(body.value, &error);
  if (!lang) return call->Finish(Error(400, error));
  SubmitCreate(call, *lang, 5);
}

// The directory check is only a first sieve, as another write may take the name before this one
// runs. The writer has the last word: on taken, the callback starts again with a new name, id and
// secret. Starting from 5 this submits at most five times, and the call with 0 left answers 503.
void Api::SubmitCreate(const CallPtr& call, Lang lang, int attemptsLeft) {
  Directory& dir = service_.directory();
  std::string name = GenerateName(lang, [&](const std::string& fold) { return dir.NameTaken(fold); });
  if (name.empty() || attemptsLeft == 0) return call->Finish(Error(503, "no free name could be found; try again"));
  CreateOp op;
  op.player.publicId = NewPublicId();
  op.player.name = name;
  op.player.fold = FoldName(name);
  op.player.createdMs = NowMs();
  std::string secret = NewSecret();
  // Only the hash goes into the write. The secret itself stays in the callback and reaches the
  // client in the 201 answer.
  op.hash = *HashSecret(secret);
  // The callback uses this, so the Api must outlive the writes it has submitted. The op was moved
  // away, so its outcome is read from w.
  auto done = [this, call, lang, attemptsLeft, secret](WriteOp& w, bool ok) {
    auto& c = std::get<CreateOp>(w);
    if (!ok) return call->Finish(Error(503, kUnavailable));
    if (c.taken) return SubmitCreate(call, lang, attemptsLeft - 1);
    call->Finish(Json(201, json{{"id", c.player.publicId}, {"secret", secret}, {"name", c.player.name}}));
  };
  // When Submit refuses the write, the answer is given here in place of the callback's.
  if (!service_.Submit(std::move(op), Guarded(call, std::move(done))))
    call->Finish(Error(503, "the server is busy; try again"));
}

void Api::Me(const CallPtr& call, std::int64_t player) {
  auto p = service_.directory().ById(player);
  // The player can vanish between authentication and this lookup; the answer is then the same as
  // for an invalid secret.
  if (!p) return call->Finish(Error(401, "the secret is not valid; create a new account"));
  call->Finish(Json(200, json{{"id", p->publicId}, {"name", p->name}}));
}

void Api::Rename(const CallPtr& call, std::int64_t player) {
  JsonBody body = ParseBody(call->req.body, /*optional=*/false);
  if (!body.error.empty()) return call->Finish(Error(400, body.error));
  auto it = body.value.find("name");
  if (it == body.value.end() || !it->is_string()) return call->Finish(Error(400, "\"name\" must be a string"));
  NameCheck check = CheckName(it->get_ref<const std::string&>());
  if (!check.error.empty()) return call->Finish(Error(400, check.error));
  // A name the player typed is tried once: with no language to generate from, a clash is answered
  // with 409.
  SubmitRename(call, player, std::move(check.name), std::nullopt, 1);
}

void Api::Reroll(const CallPtr& call, std::int64_t player) {
  JsonBody body = ParseBody(call->req.body, /*optional=*/true);
  if (!body.error.empty()) return call->Finish(Error(400, body.error));
  std::string error;
  auto lang = LangField(body.value, &error);
  if (!lang) return call->Finish(Error(400, error));
  Directory& dir = service_.directory();
  std::string name = GenerateName(*lang, [&](const std::string& fold) { return dir.NameTaken(fold, player); });
  if (name.empty()) return call->Finish(Error(503, "no free name could be found; try again"));
  // Passing the language on lets a clash be met with another generated name, up to five
  // submissions in all.
  SubmitRename(call, player, std::move(name), lang, 5);
}

// Serves both typed and generated names; generated is empty for a typed one. The result of the
// write, not the earlier check of the directory, decides whether the name was free.
void Api::SubmitRename(const CallPtr& call, std::int64_t player, std::string name, std::optional<Lang> generated,
                       int attemptsLeft) {
  RenameOp op{player, name, FoldName(name)};
  auto done = [this, call, player, generated, attemptsLeft](WriteOp& w, bool ok) {
    auto& r = std::get<RenameOp>(w);
    if (!ok) return call->Finish(Error(503, kUnavailable));
    if (r.result == RenameOp::kGone) return call->Finish(Error(401, "the secret is not valid; create a new account"));
    if (r.result == RenameOp::kTaken) {
      // A generated name that clashes counts down 5, 4, 3, 2, 1, and the clash at 1 ends in 409.
      if (!generated || attemptsLeft <= 1) return call->Finish(Error(409, "that name is taken"));
      Directory& dir = service_.directory();
      std::string next = GenerateName(*generated, [&](const std::string& f) { return dir.NameTaken(f, player); });
      return SubmitRename(call, player, std::move(next), generated, attemptsLeft - 1);
    }
    // The id comes from the directory and is sent as an empty string if the player is no longer
    // there.
    auto p = service_.directory().ById(player);
    call->Finish(Json(200, json{{"id", p ? p->publicId : std::string()}, {"name", r.name}}));
  };
  if (!service_.Submit(std::move(op), Guarded(call, std::move(done))))
    call->Finish(Error(503, "the server is busy; try again"));
}

void Api::Delete(const CallPtr& call, std::int64_t player) {
  auto done = [call](WriteOp& w, bool ok) {
    if (!ok) return call->Finish(Error(503, kUnavailable));
    // An account that was already gone when the write ran gets the same 401 as an invalid secret.
    if (std::get<DeleteOp>(w).gone) return call->Finish(Error(401, "the secret is not valid; create a new account"));
    call->Finish(Response{204, {}, "application/json", {}});
  };
  if (!service_.Submit(DeleteOp{player}, Guarded(call, std::move(done))))
    call->Finish(Error(503, "the server is busy; try again"));
}

void Api::Report(const CallPtr& call, std::int64_t player, const std::string& board) {
  JsonBody body = ParseBody(call->req.body, /*optional=*/false);
  if (!body.error.empty()) return call->Finish(Error(400, body.error));
  // The bounds are spelled out in the messages too, so a change to kMaxScore or kMaxSeq has to be
  // made in both places.
  auto score = IntField(body.value, "score", 0, kMaxScore);
  if (!score) return call->Finish(Error(400, "\"score\" must be an integer from 0 to 2147483647"));
  std::optional<std::int64_t> seq;
  // An absent seq is passed on as empty, but one that is present and invalid is refused and not
  // ignored.
  if (body.value.contains("seq")) {
    seq = IntField(body.value, "seq", 1, kMaxSeq);
    if (!seq) return call->Finish(Error(400, "\"seq\" must be an integer from 1 to 9007199254740992"));
  }
  ReportOp op{board, player, *score, seq};
  auto done = [this, call](WriteOp& w, bool ok) {
    auto& r = std::get<ReportOp>(w);
    if (!ok) return call->Finish(Error(503, kUnavailable));
    if (r.gone) return call->Finish(Error(401, "the secret is not valid; create a new account"));
    // The board in memory has this write already: the rank is the one the
    // player's new best earns, never an older one.
    auto place = service_.FindBoard(r.board)->Around(r.player, 0);
    // A rank of 0 means that the player has no place on the board at this moment.
    call->Finish(Json(
        200,
        json{{"best", r.result.state.best}, {"reported", r.result.state.reported}, {"rank", place ? place->rank : 0}}));
  };
  if (!service_.Submit(std::move(op), Guarded(call, std::move(done))))
    call->Finish(Error(503, "the server is busy; try again"));
}

void Api::MyPlace(const CallPtr& call, std::int64_t player, Board& board) {
  std::int64_t around = 0;
  if (auto it = call->target.query.find("around"); it != call->target.query.end()) {
    // A value outside the range is refused with 400 and not clamped.
    auto v = SmallInt(it->second, 0, 25);
    if (!v) return call->Finish(Error(400, "\"around\" must be an integer from 0 to 25"));
    around = *v;
  }
  auto place = board.Around(player, around);
  // No place means the player has no score here, which is told apart from an unknown board by the
  // message alone.
  if (!place) return call->Finish(Error(404, "no score on this board yet"));
  call->Finish(Json(200, json{{"rank", place->rank},
                              {"score", place->best},
                              {"total", place->total},
                              {"entries", Rows(service_, place->rows)}}));
}

void Api::TopOfBoard(const CallPtr& call, Board& board) {
  std::int64_t limit = 10;
  if (auto it = call->target.query.find("limit"); it != call->target.query.end()) {
    auto v = SmallInt(it->second, 1, 100);
    if (!v) return call->Finish(Error(400, "\"limit\" must be an integer from 1 to 100"));
    limit = *v;
  }
  std::int64_t total = 0;
  // Top fills total through the pointer, so it must run before the answer is put together. The
  // total and the number of entries are separate figures, as limit and dropped rows shorten only
  // the list.
  auto rows = board.Top(limit, &total);
  call->Finish(Json(200, json{{"total", total}, {"entries", Rows(service_, rows)}}));
}

}  // namespace srv
