#pragma once

// A settings window that records what its controller asked of it and can be
// resized, closed and left by the test as a user would.

#include <memory>
#include <optional>
#include <vector>

#include "controllers/settings/SettingsWindow.hpp"

namespace tavelin::app::testing {

class FakeSettingsWindow final : public SettingsWindow {
 public:
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return key; }
  std::optional<SettingsTab> selectedTab() const override { return tab; }
  void selectTab(SettingsTab next) override { tab = next; }
  void center() override { ++centerings; }
  void makeKeyAndOrderFront() override { visible = key = true; }
  void performClose() override {
    visible = key = false;
    if (events.willClose) events.willClose();
  }

  // The user drags the window to `size`.
  void resize(WindowSize size) {
    contentSize = size;
    if (events.didResize) events.didResize(size);
  }

  SettingsWindowLayout layout;
  SettingsWindowEvents events;
  WindowSize contentSize;
  std::optional<SettingsTab> tab = SettingsTab::general;
  bool visible = false;
  bool key = false;
  int centerings = 0;
};

class FakeSettingsWindows final : public SettingsWindowFactory {
 public:
  std::unique_ptr<SettingsWindow> build(const SettingsWindowLayout& layout, SettingsWindowEvents events) override {
    ++attempts;
    if (refuses) return nullptr;
    auto window = std::make_unique<FakeSettingsWindow>();
    window->layout = layout;
    window->contentSize = layout.contentSize;
    window->events = std::move(events);
    built.push_back(window.get());
    return window;
  }

  FakeSettingsWindow* last() const { return built.empty() ? nullptr : built.back(); }

  bool refuses = false;
  int attempts = 0;
  std::vector<FakeSettingsWindow*> built;  // owned by their controllers
};

}  // namespace tavelin::app::testing
