#pragma once
#include "core/ExecutionOrder.hpp"
#include "core/IAlertPresenter.hpp"
#include "engine/scene/Component.hpp"

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

enum class MessageBoxType { YES_NO = 0, OK = 1 };
enum class MessageBoxResponse { YES = 0, NO = 1, OK = 2 };
using MessageBoxHandler = std::function<void(MessageBoxResponse)>;

// The game's modal message box: a title, a message and OK or YES and NO.
// Anyone may ask for a message through the class-level Show without holding
// the box; messages queue and are displayed one after another, each by the
// frame step after it was queued, never inside Show itself.
class AlertBox final : public engine::ComponentOf<AlertBox> {
 public:
  struct MessageBoxMessage {
    std::string Title;  // upper case
    std::string Message;
    MessageBoxType MsgType = MessageBoxType::OK;
    MessageBoxHandler CallBack;
  };

  AlertBox() = default;
  AlertBox(const AlertBox& other);
  ~AlertBox() override;

  static AlertBox* Instance() { return s_instance; }
  // Show with OK, for those handed an alert presenter; never dangles.
  static IAlertPresenter& Presenter();

  static void Show(const std::string& title, const std::string& message);
  static void Show(const std::string& title, const std::string& message, MessageBoxType type);
  static void Show(const std::string& title, const std::string& message, MessageBoxType type,
                   MessageBoxHandler callbackHandle);
  static bool IsShowingDialog();

  void ButtonYes_OnClick() { Finish(MessageBoxResponse::YES); }
  void ButtonNo_OnClick() { Finish(MessageBoxResponse::NO); }
  void ButtonOk_OnClick() { Finish(MessageBoxResponse::OK); }
  // "TITLE#MESSAGE[#...]" from outside the game logic: shown as an OK box;
  // a string without a "#" shows nothing.
  void ShowOkDialogFromExternalRequest(const std::string& message);

  // The widgets; the title label may be missing.
  engine::SceneObject* PanelParent = nullptr;
  engine::Button* YesButton = nullptr;
  engine::Button* NoButton = nullptr;
  engine::Button* OkButton = nullptr;
  engine::Text* titleLabelText = nullptr;
  engine::Text* MainLabelText = nullptr;

  bool CanShow() const;
  const std::optional<MessageBoxMessage>& currentMessage() const { return m_CurrentMessage; }
  std::size_t queued() const { return m_MessageBoxQueue.size(); }

  // Fields naming the widgets' objects below the box: "PanelParent",
  // "YesButton", "NoButton", "OkButton", "titleLabelText", "MainLabelText"
  // (by default the field names themselves).
  void Configure(const engine::JsonValue& json) override;
  int executionOrder() const override { return ExecutionOrder::AlertBox; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Enqueue(MessageBoxMessage message);
  void Display(MessageBoxMessage message);
  void Finish(MessageBoxResponse response);
  void HidePanel();

  std::deque<MessageBoxMessage> m_MessageBoxQueue;
  std::optional<MessageBoxMessage> m_CurrentMessage;

  struct Names {
    std::string panel = "PanelParent", yes = "YesButton", no = "NoButton", ok = "OkButton",
                title = "titleLabelText", main = "MainLabelText";
  } names_;

  static inline AlertBox* s_instance = nullptr;
};
