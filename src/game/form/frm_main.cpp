#include "game/form/frm_main.h"

#include "game/form/links.h"
#include "game/texts/number_text.h"
#include "game/texts/texts.h"

#include <utility>

namespace pylons {
namespace {

struct RingLook {
    int width;
    Rgb colour;
    double left;
    double top;
};

// The rings as the main window is created: a tower on pole 1.
constexpr std::array<RingLook, 9> kRingLooks = {{
    {225, {224, 224, 224}, 480, 840},
    {375, {255, 128, 128}, 420, 1200},
    {495, {255, 192, 128}, 360, 1560},
    {615, {255, 255, 128}, 300, 1920},
    {735, {128, 255, 128}, 240, 2280},
    {855, {128, 255, 255}, 180, 2640},
    {975, {128, 128, 255}, 120, 3000},
    {1095, {255, 128, 255}, 60, 3360},
    {1215, {0, 0, 0}, 0, 3720},
}};

constexpr double kColumnWidth = 1335; // every pole in play gets a column this wide

template <std::size_t... I>
std::array<std::shared_ptr<infRing>, 9> MakeRings(RingPictures& pictures,
                                                  std::index_sequence<I...>) {
    return {std::make_shared<clsRingN<static_cast<int>(I) + 1>>(pictures)...};
}

} // namespace

frmMain::frmMain(Desktop& desktop, std::filesystem::path hiScoreFile)
    : desktop_(desktop), hiScoreKeeper_(std::move(hiScoreFile)) {
    for (std::size_t i = 0; i < picRing.size(); ++i) {
        PictureBox& picture = picRing[i];
        picture.Name = "picRing" + std::to_string(i + 1);
        picture.Width = kRingLooks[i].width;
        picture.Height = 375;
        picture.BackColor = kRingLooks[i].colour;
        picture.Left = kRingLooks[i].left;
        picture.Top = kRingLooks[i].top;
    }
    optPaal.SetValue(1, true);
    stbStatusBar.Panels(3).Text = "0:00:00";
}

void frmMain::Form_Load(const std::optional<KeptGame>& kept) {
    HiScores.FillDefaults();
    LaadHiScore();
    if (kept) {
        Resume(*kept);
        return;
    }
    Level(3);
    StartLevel(Level());
    SayBoard();
}

void frmMain::StartLevel(std::uint8_t level) {
    // A level starts with no history, no hint, its high-score entry open, and its tower
    // standing at once.
    history_.Clear();
    glides_.clear();
    ShownHint.reset();
    solverHelped_ = false;
    dropped_ = false;
    stage_ = KeptGame::Stage::Playing;
    Panel& clock = stbStatusBar.Panels(3);
    clock.Text = "0:00:00";
    clock.Tag = 0;
    Moves(0);

    // Whoever still holds an object of the level before (a drop that is ending) keeps it alive.
    PaalOwner& owner = *this;
    Paal1 = std::make_shared<clsPaal1>(owner);
    Paal2 = std::make_shared<clsPaal2>(owner);
    Paal3 = std::make_shared<clsPaal3>(owner);
    Paal4 = std::make_shared<clsPaal4>(owner);
    ringObjects_ = MakeRings(picRing, std::make_index_sequence<9>{});
    Rings.clear();

    position_ = Position{};
    position_.level = level;
    if (level < 3 || level > 9) {
        return; // no such level: nothing to set up
    }
    for (int n = 1; n <= level; ++n) {
        position_.ringPoles[static_cast<std::size_t>(n - 1)] = 1;
    }
    const int poles = Position::PolesOf(level);
    // Only the level's own controls show. In play levels only rise, so this hides nothing;
    // after loading a smaller level it keeps rings and a pole of the larger one out of reach.
    for (int p = 1; p <= 4; ++p) {
        optPaal[p].Visible = p <= poles;
        shpPaal[static_cast<std::size_t>(p - 1)].Visible = p <= poles;
    }
    for (int n = 1; n <= 9; ++n) {
        picRing[static_cast<std::size_t>(n - 1)].Visible = n <= level;
    }
    for (int n = level; n >= 1; --n) {
        Paal1->AddRing(ringObjects_[static_cast<std::size_t>(n - 1)]);
    }
    for (int n = 1; n <= level; ++n) {
        const auto& ring = ringObjects_[static_cast<std::size_t>(n - 1)];
        Rings.emplace(ring->RingShape().Name, ring);
    }
    Window.Width = kColumnWidth * poles;

    stbStatusBar.Panels(1).Text = texts::MovesAtStartPanel(Moves());
    fastestShown_ = HiScores.Record(HiScoreTable::RecordNumber(level, 1)).Time.Str();
    stbStatusBar.Panels(2).Text = texts::FastestPanel(fastestShown_);
    Window.Caption = texts::Caption(level);
    Window.Top = static_cast<float>(
        (static_cast<float>(Screen.Height) - static_cast<float>(Window.Height)) / 2.0f);
    Window.Left = static_cast<float>(
        (static_cast<float>(Screen.Width) - static_cast<float>(Window.Width)) / 2.0f);
    ++Window.Centrings;
}

void frmMain::Form_DragOver(float X) {
    AimAt(ColumnAt(X));
}

void frmMain::AimAt(int pole) {
    // The first ring carried over the window in a level starts its clock.
    StartTheClock();
    for (int p = 1; p <= 4; ++p) {
        if (optPaal[p].Visible) {
            optPaal.SetValue(p, pole == p);
        }
    }
}

void frmMain::Form_DragDrop(const PictureBox& Source) {
    Handle([&] { DropRing(RingByName(Source.Name), optPaal.Selected(), true, true); });
}

void frmMain::MoveRing(int ring, int pole, bool byHand) {
    Handle([&] {
        StartTheClock();
        DropRing(RingObject(ring), pole, true, byHand);
    });
}

void frmMain::GlidesOverBy(std::int64_t before) {
    std::erase_if(glides_, [&](const Glide& glide) { return glide.start <= before; });
}

void frmMain::RecordGlide(int ring, const PictureBox& was) {
    const PictureBox& now = picRing[static_cast<std::size_t>(ring - 1)];
    if (LessMotion || (now.Left == was.Left && now.Top == was.Top)) {
        return;
    }
    std::erase_if(glides_, [&](const Glide& glide) { return glide.ring == ring; });
    glides_.push_back({ring, BoxOf(was), desktop_.Milliseconds()});
}

bool frmMain::DropRing(const std::shared_ptr<infRing>& ring, int target, bool remember,
                       bool byHand) {
    // Every release over the window counts, whether the pole takes the ring or not.
    Moves(Moves() + 1);
    dropped_ = true;
    stbStatusBar.Panels(1).Text = texts::MovesAfterDropPanel(Moves());
    if (target == 0 || !ring) {
        return false;
    }
    const int level = Level();
    const int number = NumberOf(*ring);
    const int from = rules::PoleOf(position_, number);
    if (from == 0) {
        return false;
    }
    // The rules decide, once: refused, put back on its own pole, made, or finishing the level.
    Position next = position_;
    const rules::Outcome outcome = rules::Apply(next, {number, from, target});
    ShownHint.reset(); // any release ends the hint, a refused one too
    if (outcome == rules::Outcome::Refused) {
        // A narrower ring on the target: nothing moves, and the pole is not even asked.
        Say(texts::Stayed(number, from, target, rules::TopRing(position_, target)));
        return false;
    }
    const PictureBox was = ring->RingShape();
    position_ = next;
    // The poles, the ring and its picture follow. The goal pole's check, the last step of its
    // AddRing, ends the level where the rules found the move finishing it; the level's end asks
    // its questions once the move is over, with the pole and its rings as they were put.
    finishing_ = outcome == rules::Outcome::Finished;
    PaalPtr(target)->AddRing(ring);
    finishing_ = false;
    if (!byHand && outcome != rules::Outcome::Finished) {
        // Recorded as the move is made. A move that ends the level lands at once: behind the
        // questions the level's end asks, its tower stands finished.
        RecordGlide(number, was);
    }
    const bool made = target != from;
    if (outcome == rules::Outcome::Finished) {
        // The level is over, and said so: also where the top ring of the whole tower went back
        // onto it. Only the last level stays on the board after its messages, where the
        // finishing move can be taken back like any other.
        if (made && remember && level == 9) {
            history_.Played({number, from, target});
        }
        return true;
    }
    if (!made) {
        Say(texts::Stayed(number, from, target, number));
        return false; // only a move the pole took goes in the history
    }
    Say(texts::Moved(number, target));
    if (remember) {
        history_.Played({number, from, target});
    }
    return false;
}

int frmMain::ColumnAt(float X) const {
    // Each bound is worked out in double and compared in single precision, as the drag's X is.
    const double column = Window.Width / Position::PolesOf(Level());
    int pole = 1;
    for (int bound = 1; bound <= 3; ++bound) {
        if (X >= static_cast<float>(column * bound)) {
            pole = bound + 1;
        }
    }
    return pole;
}

float frmMain::ColumnCentre(int pole) const {
    const double column = Window.Width / Position::PolesOf(Level());
    return static_cast<float>(column * (pole - 0.5));
}

void frmMain::mnuQuit_Click() {
    Unloaded = true;
}

void frmMain::mnuWeb_Click() {
    desktop_.ShellOpen(kWebSiteAddress);
}

void frmMain::mnuHiScore_Click() {
    Handle([&] { Ask(HiScoreWindow{HiScores}, [](const Answer&) {}); });
}

void frmMain::mnuHowToPlay_Click() {
    Handle([&] {
        Ask(MessageQuestion{texts::HowToPlay(), MsgStyle::Information}, [](const Answer&) {});
    });
}

void frmMain::mnuAbout_Click() {
    Handle([&] { Ask(AboutWindow{}, [](const Answer&) {}); });
}

std::shared_ptr<infRing> frmMain::RingByName(std::string_view name) const {
    const auto it = Rings.find(name);
    return it == Rings.end() ? nullptr : it->second;
}

std::shared_ptr<infRing> frmMain::RingObject(int ring) const {
    if (ring < 1 || ring > Level() || ring > 9) {
        return nullptr;
    }
    return ringObjects_[static_cast<std::size_t>(ring - 1)];
}

int frmMain::NumberOf(const infRing& ring) const {
    for (std::size_t i = 0; i < ringObjects_.size(); ++i) {
        if (ringObjects_[i].get() == &ring) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::shared_ptr<PaalBase> frmMain::PaalPtr(int number) const {
    switch (number) {
    case 1:
        return Paal1;
    case 2:
        return Paal2;
    case 3:
        return Paal3;
    default:
        return Paal4;
    }
}

PaalBase& frmMain::PaalNr(int number) {
    return *PaalPtr(number);
}

void frmMain::LaadHiScore() {
    hiScoreKeeper_.UseCodePage(desktop_.FilesCodePage());
    HiScores = hiScoreKeeper_.Open(HiScores);
}

void frmMain::SaveHiScore() {
    HiScores = hiScoreKeeper_.Store();
}

void frmMain::Say(std::string_view words) {
    lastSaid_ = words;
    desktop_.Announce(words);
}

Position frmMain::CurrentPosition() const {
    Position position = position_;
    position.moves = Moves();
    position.elapsed = stbStatusBar.Panels(3).Tag;
    position.solverHelped = solverHelped_;
    return position;
}

void frmMain::SayBoard() {
    const std::string board = texts::BoardAloud(CurrentPosition());
    if (board != lastSaid_) {
        Say(board);
    }
}

std::string frmMain::BoardDescription() const {
    return texts::BoardDescription(CurrentPosition());
}

std::string frmMain::PoleDescription(int pole) const {
    std::vector<int> rings;
    for (const auto& ring : PaalPtr(pole)->Ringen()) {
        rings.push_back(NumberOf(*ring));
    }
    return texts::PoleDescription(pole, rings);
}

std::string frmMain::RingDescription(int ring) const {
    const auto object = RingObject(ring);
    if (!object) {
        return {};
    }
    return texts::RingDescription(ring, object->Paal(), object->RingShape().DragMode == 1);
}

} // namespace pylons
