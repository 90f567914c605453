// SPDX-License-Identifier: MIT
#include "platform/net/LeaderboardScreen.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Object.h"

namespace pf::net {

namespace {

// Shows the leaderboard as an overlay whose widgets are built once and refilled on each update.
// Open asks the host for the overlay, Build creates the rows, texts and buttons and keeps pointers
// to them, and Show writes a view into them and lays out the card and what stands below it. Those
// pointers belong to the overlay's objects, so root_ doubles as the sign that they may be used: it
// is null while closed. Names pass through ShownName before they are drawn, and button presses go
// out through the actions.
constexpr float kRowStep = 66, kRowHeight = 62, kRowsTop = 24;
// Room for 16 slots: 48 + 66 * 16 = 1104. This is the starting height; Show fits the card to its
// content.
constexpr float kCardY = 470, kCardH = kRowsTop * 2 + kRowStep * 16;
constexpr float kButtonsY = kCardY + kCardH + 100, kButtonH = 130;
const Color kClear{0, 0, 0, 0};

// Lives on a button so that its binding goes with it.
class Action : public Component {
 public:
  explicit Action(std::function<void()> fn) : fn_(std::move(fn)) {}
  // Button binds to a method of a component, so this wraps a plain function for it. An empty
  // function does nothing.
  void Run() {
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
};

// The next code point of `s` from `i`; a broken sequence gives U+FFFD for
// its first byte.
char32_t Next(const std::string& s, std::size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  // The lead byte tells how many continuation bytes follow. A byte from 0x80 to 0xBF cannot lead,
  // and gives U+FFFD on the next line.
  const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (c >= 0x80 && more == 0) return 0xFFFD;
  char32_t cp = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : more == 1 ? c & 0x1F : c;
  const std::size_t start = i;
  for (int k = 0; k < more; ++k, ++i) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Steps back to just after the lead byte, so the bytes behind it are read afresh: 0xC3
      // followed by "A" gives U+FFFD and then "A".
      i = start;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3, and 3 << 6 | 0x29 is 0xE9.
    cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
  }
  return cp;
}

// Writes the code point as UTF-8 in its shortest form, the reverse of Next: 0xE9 becomes 0xC3
// 0xA9.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Control characters, the marks that change text direction, surrogates and values past the end of
// Unicode. A direction mark inside a name could reorder the rest of the row's text.
bool Hidden(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
         cp == 0x200E || cp == 0x200F || cp == 0x061C || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF;
}

}  // namespace

// The limit counts code points kept, not bytes: a hidden one costs nothing and a broken byte
// counts as one U+FFFD. The test is on the decoded value, so a control character spelled with too
// many bytes is dropped as well.
std::string ShownName(const std::string& name, std::size_t most) {
  std::string out;
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size() && count < most;) {
    const char32_t cp = Next(name, i);
    if (Hidden(cp)) continue;
    Append(out, cp);
    ++count;
  }
  return out;
}

// Rounds down to whole units and has a separate text for one of each: 119 seconds is still one
// minute, 120 gives n = 2, and 172800 gives 2 days. A negative age, as from a clock set back,
// reads as now.
std::string Age(std::int64_t seconds, const OnlineTexts& t) {
  if (seconds < 60) return t.seenNow;
  if (seconds < 3600) return seconds < 120 ? t.seenMinute : Fill(t.seenMinutes, {{"n", std::to_string(seconds / 60)}});
  if (seconds < 86400) return seconds < 7200 ? t.seenHour : Fill(t.seenHours, {{"n", std::to_string(seconds / 3600)}});
  return seconds < 2 * 86400 ? t.seenDay : Fill(t.seenDays, {{"n", std::to_string(seconds / 86400)}});
}

LeaderboardScreen::LeaderboardScreen(OverlayHost& host, const OnlineLook& look, Actions actions)
    : host_(host), look_(look), actions_(std::move(actions)) {}

LeaderboardScreen::~LeaderboardScreen() { Close(); }

// id_ is 0 while nothing is open. It is cleared by the onClosed callback from Open, not here, so a
// close that the host starts itself resets the same state.
void LeaderboardScreen::Close() {
  if (id_) host_.Close(id_);
}

void LeaderboardScreen::Open(const LeaderboardView& view, const OnlineTexts& texts) {
  Close();
  OverlayDef d;
  d.name = "LeaderboardScreen";
  d.title = texts.title;
  d.closeName = "LeaderboardClose";
  d.content = [this](Object& root) { Build(root); };
  // The rows point into objects that go with the overlay, so they are forgotten before the owner
  // is told; its handler then finds the screen closed.
  d.onClosed = [this] {
    id_ = 0;
    root_ = nullptr;
    top_.clear();
    near_.clear();
    if (actions_.closed) actions_.closed();
  };
  id_ = host_.Open(std::move(d));
  // root_ is set by Build, which the host calls through d.content; the close button is looked up
  // by the name given above.
  if (Object* close = root_ ? root_->Find("LeaderboardClose") : nullptr) close->accessibleName = texts.close;
  Show(view, texts);
}

// The x, the width and the caption are only placeholders, and Show sets them for the buttons it
// displays.
Object& LeaderboardScreen::MakeButton(Object& root, const std::string& name, const std::function<void()>& action) {
  Object& o = root.AddChild(name, {0, kButtonsY, 470, kButtonH});
  o.Add<Image>(look_.button ? Color{1, 1, 1, 1} : look_.buttonColor, look_.button, look_.button ? 0.f : 40.f);
  auto& run = o.Add<Action>(action);
  o.Add<Button>().bind(run, &Action::Run);
  // Show finds this child by its name and uses the label without a null check, so the name must
  // match there.
  o.AddChild("Yazi", {24, 8, 422, kButtonH - 16}).Add<Label>("", look_.buttonSize, look_.text);
  return o;
}

// A row starts hidden and appears when Fill gets data for it. The columns end at 146, 710 and 944
// of the 960 width, so they do not overlap.
LeaderboardScreen::Row LeaderboardScreen::MakeRow(Object& card, const std::string& name, float y) {
  Row r;
  r.object = &card.AddChild(name, {20, y, 960, kRowHeight});
  r.object->Add<Image>(kClear, nullptr, 18.f).raycastTarget = false;
  r.rank = &r.object->AddChild("Rank", {16, 0, 130, kRowHeight})
                .Add<Label>("", look_.rowSize, look_.dim, Label::Align::Left);
  r.name = &r.object->AddChild("Name", {150, 0, 560, kRowHeight})
                .Add<Label>("", look_.rowSize, look_.text, Label::Align::Left);
  r.score = &r.object->AddChild("Score", {716, 0, 228, kRowHeight})
                 .Add<Label>("", look_.rowSize, look_.gold, Label::Align::Right);
  // A long name must stay on one line, as the row is only 62 high.
  for (Label* l : {r.rank, r.name, r.score}) l->wrap = false;
  r.object->SetActive(false);
  return r;
}

void LeaderboardScreen::Build(Object& root) {
  root_ = &root;
  // The host's dark shade becomes the game's own background.
  if (auto* shade = root.Get<Image>()) {
    shade->color = look_.background ? Color{1, 1, 1, 1} : look_.backgroundColor;
    shade->sprite = look_.background;
  }
  if (Object* title = root.Find("LeaderboardScreenTitle")) {
    title->rect = {60, 170, 960, 150};
    if (auto* l = title->Get<Label>()) {
      l->size = look_.titleSize;
      l->color = look_.title;
    }
  }
  status_ = &root.AddChild("LeaderboardStatus", {60, 330, 960, 64}).Add<Label>("", look_.textSize, look_.dim);
  age_ = &root.AddChild("LeaderboardAge", {60, 394, 960, 56}).Add<Label>("", look_.textSize * 0.85f, look_.dim);
  Object& card = root.AddChild("LeaderboardCard", {40, kCardY, 1000, kCardH});
  card_ = &card;
  card.Add<Image>(look_.card ? Color{1, 1, 1, 1} : look_.cardColor, look_.card, look_.card ? 0.f : 40.f).raycastTarget =
      false;
  // Row i stands at 24 + 66 * i, so the third is at 156. All rows are made up front and later only
  // shown, hidden or moved.
  for (int i = 0; i < kTopRows; ++i)
    top_.push_back(MakeRow(card, "LeaderboardRow" + std::to_string(i + 1), kRowsTop + kRowStep * float(i)));
  // Takes the slot right after the top rows, which is why the near rows start one slot further
  // down.
  gap_ = &card.AddChild("LeaderboardGap", {20, kRowsTop + kRowStep * kTopRows, 960, kRowHeight});
  gap_->Add<Label>("⋯", look_.rowSize, look_.dim);
  gap_->SetActive(false);
  for (int i = 0; i < kNearRows; ++i)
    near_.push_back(
        MakeRow(card, "LeaderboardNear" + std::to_string(i + 1), kRowsTop + kRowStep * float(kTopRows + 1 + i)));
  empty_ = &card.AddChild("LeaderboardEmpty", {40, 0, 920, 2 * kRowStep}).Add<Label>("", look_.textSize, look_.dim);
  name_ =
      &root.AddChild("LeaderboardName", {60, kCardY + kCardH + 20, 960, 70}).Add<Label>("", look_.textSize, look_.text);
  reroll_ = &MakeButton(root, "LeaderboardReroll", [this] {
    if (actions_.reroll) actions_.reroll();
  });
  typeName_ = &MakeButton(root, "LeaderboardTypeName", [this] {
    if (actions_.typeName) actions_.typeName();
  });
  newAccount_ = &MakeButton(root, "LeaderboardNewAccount", [this] {
    if (actions_.newAccount) actions_.newAccount();
  });
  message_ = &root.AddChild("LeaderboardMessage", {60, kButtonsY + kButtonH + 12, 960, 80})
                  .Add<Label>("", look_.textSize * 0.85f, look_.dim);
}

void LeaderboardScreen::Fill(Row& row, const BoardRow* data, const LeaderboardView& view, const OnlineTexts& t) {
  // No data hides the row, which clears what an earlier, longer board left there.
  row.object->SetActive(data != nullptr);
  if (!data) return;
  // Without the first test, an unknown player with an empty id would match a row whose id is
  // empty.
  const bool mine = !view.me.empty() && data->id == view.me;
  const std::string name = ShownName(data->name), rank = std::to_string(data->rank);
  const std::string score = std::to_string(data->score);
  row.rank->SetText(rank);
  row.name->SetText(mine ? name + " (" + t.you + ")" : name);
  row.score->SetText(score);
  // Both colours are set either way, because the same row may have held the player in the view
  // before.
  row.rank->color = mine ? look_.text : look_.dim;
  if (auto* back = row.object->Get<Image>()) back->color = mine ? look_.mine : kClear;
  // The qualifier is needed: inside the class, plain Fill means the row method.
  row.object->accessibleName =
      net::Fill(t.row, {{"rank", rank}, {"name", name}, {"score", score}}) + (mine ? " (" + t.you + ")" : "");
}

void LeaderboardScreen::Show(const LeaderboardView& view, const OnlineTexts& t) {
  // An update may arrive while the screen is closed, when the widget pointers are no longer valid.
  if (!root_) return;
  using S = LeaderboardView::Status;
  const Board* b = view.board ? &*view.board : nullptr;
  // Offline with a board kept from before still shows it, with its age; without one, the status
  // says that the server cannot be reached.
  if (view.status == S::Offline) {
    status_->SetText(b ? t.offline : t.unreachable);
    status_->color = look_.alert;
    age_->SetText(b ? Age(view.ageSeconds, t) : "");
  } else {
    status_->color = look_.dim;
    status_->SetText(!b ? "" : b->total == 1 ? t.onePlayer : net::Fill(t.players, {{"n", std::to_string(b->total)}}));
    // With a board on screen, loading is noted in this small line; without one, the word goes into
    // the card further down.
    age_->SetText(view.status == S::Loading && b ? t.loading : "");
  }
  // Goes over all the row widgets, not just the data, so that the unused ones are hidden.
  for (int i = 0; i < kTopRows; ++i)
    Fill(top_[std::size_t(i)], b && std::size_t(i) < b->top.size() ? &b->top[std::size_t(i)] : nullptr, view, t);
  for (int i = 0; i < kNearRows; ++i)
    Fill(near_[std::size_t(i)], b && std::size_t(i) < b->near.size() ? &b->near[std::size_t(i)] : nullptr, view, t);
  // The gap says that ranks are left out between the top and the player.
  const bool gap = b && !b->near.empty() && !b->top.empty() && b->near.front().rank > b->top.back().rank + 1;
  // With the top ending at rank 10, a near part starting at 11 follows directly, and one starting
  // at 12 leaves rank 11 out and needs the gap.
  gap_->SetActive(gap);
  // The rows around the player follow the top at once when no rank lies between.
  const std::size_t nearFrom = (b ? b->top.size() : 0) + (gap ? 1 : 0);
  // With ten top rows and a gap, the first near row takes slot 11, at 24 + 66 * 11 = 750.
  for (std::size_t i = 0; i < near_.size(); ++i) near_[i].object->rect.y = kRowsTop + kRowStep * float(nearFrom + i);
  // The card holds what it shows, and a line under the rows when the
  // player is not on the board yet.
  const bool listed =
      b && !view.me.empty() && std::any_of(b->top.begin(), b->top.end(), [&](auto& r) { return r.id == view.me; });
  const bool onBoard = listed || (b && !b->near.empty());
  const std::size_t rows = nearFrom + (b ? b->near.size() : 0);
  // One line at most, by priority: loading when there is no board, then an empty board, then the
  // player's missing score. The last needs a live view, since an old board could lack a score made
  // since.
  std::string line = !b               ? (view.status == S::Loading ? t.loading : "")
                     : b->top.empty() ? t.empty
                     : !onBoard && !view.name.empty() && view.status == S::Live ? t.noScore
                                                                                : "";
  empty_->SetText(line);
  // Below the last row, or one slot down when there are none: y is then 90, and the text, 132
  // high, sits in the middle of a card of 48 + 66 * 4 = 312.
  empty_->object().rect.y = kRowsTop + kRowStep * float(rows) + (rows ? 0 : kRowStep);
  const float slots = float(rows) + (line.empty() ? 0 : rows ? 2 : 4);
  // At least one slot, so a card with nothing to show is still 114 high.
  card_->rect.h = kRowsTop * 2 + kRowStep * std::max(slots, 1.f);
  // The player's name and what changes it follow the card.
  const float below = kCardY + card_->rect.h;
  // The positions from Build are replaced here, as they assumed a card of full height.
  name_->object().rect.y = below + 30;
  for (Object* o : {reroll_, typeName_, newAccount_}) o->rect.y = below + 110;
  message_->object().rect.y = below + 110 + kButtonH + 12;
  // A revoked account takes the place of the name even if the view still has one.
  name_->SetText(view.revoked        ? t.accountGone
                 : view.name.empty() ? ""
                                     : net::Fill(t.yourName, {{"name", ShownName(view.name)}}));
  // One button in the middle, or two side by side.
  std::vector<Object*> shown;
  // A revoked account offers only a new one. A player without a name who is not revoked gets no
  // buttons.
  if (view.revoked)
    shown = {newAccount_};
  else if (!view.name.empty())
    shown = view.canTypeName ? std::vector<Object*>{reroll_, typeName_} : std::vector<Object*>{reroll_};
  // All are hidden first, so a button from the previous view does not stay on.
  for (Object* o : {reroll_, typeName_, newAccount_}) o->SetActive(false);
  const float w = shown.size() == 2 ? 470.f : 640.f;
  // Two buttons fill 60 to 530 and 550 to 1020, leaving 60 on either side; a single one of 640
  // starts at 220.
  float x = shown.size() == 2 ? 60.f : (1080.f - w) / 2;
  for (Object* o : shown) {
    o->SetActive(true);
    o->rect.x = x;
    o->rect.w = w;
    // The caption keeps its inset of 24 on both sides.
    if (Object* label = o->Find("Yazi")) label->rect.w = w - 48;
    x += w + 20;
  }
  reroll_->Find("Yazi")->Get<Label>()->SetText(t.reroll);
  typeName_->Find("Yazi")->Get<Label>()->SetText(t.typeName);
  newAccount_->Find("Yazi")->Get<Label>()->SetText(t.newAccount);
  message_->SetText(view.message);
  message_->color = view.messageIsAlert ? look_.alert : look_.dim;
}

// Replaces each {key} in a text with its value, wherever it occurs. A mark whose key is not among
// the values stays as written.
std::string Fill(std::string pattern, std::initializer_list<std::pair<const char*, std::string>> values) {
  for (const auto& [key, value] : values) {
    const std::string mark = std::string("{") + key + "}";
    // The search goes on after the inserted value, so a value that contains its own mark is not
    // replaced over and over.
    for (std::size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + value.size()))
      pattern.replace(at, mark.size(), value);
  }
  return pattern;
}

}  // namespace pf::net
