/*
 * Queues messages and puts them on one shared panel, one at a time. The static Show finds the live
 * box through s_instance and queues the message; Update displays the front one when none is up. A
 * button click or the back key ends it through Finish, which runs the callback and moves on to the
 * next message. Awake must come before Start, because it finds the buttons that Start attaches to.
 */
#include "ui/AlertBox.hpp"

#include "core/KeyBindings.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/widgets/Button.hpp"
#include "engine/widgets/Text.hpp"
#include "engine/widgets/Widgets.hpp"

#include <algorithm>
#include <cctype>

namespace {

// Works byte by byte. The unsigned char matters: passing a negative char to toupper is undefined.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

void SetShown(engine::Component* widget, bool shown) {
  if (widget) widget->sceneObject().SetActive(shown);
}

}  // namespace

// The copy finds its own widgets and starts with an empty queue.
AlertBox::AlertBox(const AlertBox& other) : engine::ComponentOf<AlertBox>(other), names_(other.names_) {}

// Clears the pointer only if it still names this box. Another box may have awoken since and taken
// over, and it must stay reachable.
AlertBox::~AlertBox() {
  if (s_instance == this) s_instance = nullptr;
}

// Each name in use is passed as the fallback, so a field left out of the data keeps it.
void AlertBox::Configure(const engine::JsonValue& json) {
  names_.panel = json["PanelParent"].AsString(names_.panel);
  names_.yes = json["YesButton"].AsString(names_.yes);
  names_.no = json["NoButton"].AsString(names_.no);
  names_.ok = json["OkButton"].AsString(names_.ok);
  names_.title = json["titleLabelText"].AsString(names_.title);
  names_.main = json["MainLabelText"].AsString(names_.main);
}

// The box that awakes last becomes the one Show uses. Widgets assigned beforehand are kept; only
// the empty pointers are looked up by name.
void AlertBox::Awake() {
  s_instance = this;
  const engine::SceneObject& root = sceneObject();
  if (!PanelParent) PanelParent = engine::Widgets::Find(root, names_.panel);
  if (!YesButton) YesButton = engine::Widgets::Find<engine::Button>(root, names_.yes);
  if (!NoButton) NoButton = engine::Widgets::Find<engine::Button>(root, names_.no);
  if (!OkButton) OkButton = engine::Widgets::Find<engine::Button>(root, names_.ok);
  if (!titleLabelText) titleLabelText = engine::Widgets::Find<engine::Text>(root, names_.title);
  if (!MainLabelText) MainLabelText = engine::Widgets::Find<engine::Text>(root, names_.main);
  HidePanel();
}

void AlertBox::Start() {
  if (YesButton) YesButton->onClick.AddListener([this] { ButtonYes_OnClick(); });
  if (NoButton) NoButton->onClick.AddListener([this] { ButtonNo_OnClick(); });
  if (OkButton) OkButton->onClick.AddListener([this] { ButtonOk_OnClick(); });
}

void AlertBox::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

// All three buttons are required whatever the message type, since any queued message may need
// them. The title label is left out because Display can do without it.
bool AlertBox::CanShow() const { return PanelParent && MainLabelText && YesButton && NoButton && OkButton; }

void AlertBox::Show(const std::string& title, const std::string& message) {
  Show(title, message, MessageBoxType::OK, nullptr);
}

void AlertBox::Show(const std::string& title, const std::string& message, MessageBoxType type) {
  Show(title, message, type, nullptr);
}

// There are three outcomes. Without a box, only a warning is logged and the callback does not run.
// With a usable box, the message is queued. With a box that lacks widgets, the callback runs at
// once, inside this call, so callers must be ready for that.
void AlertBox::Show(const std::string& title, const std::string& message, MessageBoxType type,
                    MessageBoxHandler callbackHandle) {
  AlertBox* box = s_instance;
  if (!box) {
    engine::Log::Warning("Show() - _Instance is null!!!");
    return;
  }
  if (box->CanShow()) {
    box->Enqueue({Upper(title), message, type, std::move(callbackHandle)});
    return;
  }
  if (!callbackHandle) return;
  // The question cannot be put: take the answer that lets the asker go on.
  engine::Log::Warning("Show() - Could not show message box so invoking function");
  callbackHandle(type == MessageBoxType::OK ? MessageBoxResponse::OK : MessageBoxResponse::YES);
}

// The presenter holds no pointer to a box; it looks one up through Show at each call, so it keeps
// working when the box is replaced.
IAlertPresenter& AlertBox::Presenter() {
  struct OkPresenter final : IAlertPresenter {
    void ShowAlert(const std::string& title, const std::string& message) override {
      AlertBox::Show(title, message, MessageBoxType::OK);
    }
  };
  static OkPresenter presenter;
  return presenter;
}

bool AlertBox::IsShowingDialog() { return s_instance && s_instance->m_CurrentMessage.has_value(); }

void AlertBox::ShowOkDialogFromExternalRequest(const std::string& message) {
  const std::size_t hash = message.find('#');
  if (hash == std::string::npos) return;
  const std::size_t next = message.find('#', hash + 1);
  // For "Hi#There#x" the marks are at 2 and 8, so the title is "Hi" and the body is the 5
  // characters from 3, "There". Without a second mark the body runs to the end.
  const std::string body =
      message.substr(hash + 1, next == std::string::npos ? std::string::npos : next - hash - 1);
  Show(message.substr(0, hash), body, MessageBoxType::OK, nullptr);
}

void AlertBox::Enqueue(MessageBoxMessage message) { m_MessageBoxQueue.push_back(std::move(message)); }

// The back key is read only while a message is up, and a message displayed in this step cannot be
// answered by the key until the next one.
void AlertBox::Update() {
  if (!m_CurrentMessage) {
    if (!m_MessageBoxQueue.empty()) {
      MessageBoxMessage next = std::move(m_MessageBoxQueue.front());
      m_MessageBoxQueue.pop_front();
      Display(std::move(next));
    } else {
      HidePanel();
    }
    return;
  }
  // The back action's first key alone: the phone's back button (Escape),
  // never a second back key such as P.
  if (engine::Input::GetKeyDown(KeyBindings::Key(KeyAction::Back))) {
    // Back gives the declining answer to a question and merely acknowledges an OK box.
    Finish(m_CurrentMessage->MsgType == MessageBoxType::YES_NO ? MessageBoxResponse::NO
                                                               : MessageBoxResponse::OK);
  }
}

void AlertBox::Display(MessageBoxMessage message) {
  // The widgets may have gone since the message was queued.
  if (!CanShow()) return;
  PanelParent->SetActive(true);
  if (titleLabelText) titleLabelText->SetText(message.Title);
  MainLabelText->SetText(message.Message);
  const bool yesNo = message.MsgType == MessageBoxType::YES_NO;
  SetShown(YesButton, yesNo);
  SetShown(NoButton, yesNo);
  SetShown(OkButton, !yesNo);
  // Set last, once the texts have been read, because the move empties the message. From here
  // IsShowingDialog is true; after the early return above it stays false, and Update tries the
  // next message.
  m_CurrentMessage = std::move(message);
}

void AlertBox::Finish(MessageBoxResponse response) {
  // A click that arrives with no message up is ignored.
  if (!m_CurrentMessage) return;
  // The message is over before its answer runs: the answer may ask for
  // another, which then waits behind those already queued.
  MessageBoxMessage done = std::move(*m_CurrentMessage);
  // Clearing this before the callback also makes a nested Finish return at once, so one message
  // cannot be answered twice.
  m_CurrentMessage.reset();
  if (done.CallBack) done.CallBack(response);
  if (m_CurrentMessage) return;  // the answer displayed one itself
  // The next message goes up in the same call, so the panel is not hidden between two messages.
  if (!m_MessageBoxQueue.empty()) {
    MessageBoxMessage next = std::move(m_MessageBoxQueue.front());
    m_MessageBoxQueue.pop_front();
    Display(std::move(next));
  } else {
    HidePanel();
  }
}

void AlertBox::HidePanel() {
  // Update calls this on every idle frame; the test avoids switching off a panel that is already
  // off.
  if (PanelParent && PanelParent->activeSelf()) PanelParent->SetActive(false);
}
