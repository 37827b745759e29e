#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/reactive/Disposable.h"

namespace quillon::platform {

// A scene load or unload in progress. Progress runs 0..0.9 while loading and stays at 0.9 while
// activation is held back (AllowSceneActivation false); it is 1 and IsDone once finished.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation = true;

    // Runs once when done (at once when already done). Disposing the handle removes it.
    DisposablePtr OnCompleted(std::function<void(AsyncOperation&)> handler) {
        if (done_) {
            handler(*this);
            return MakeDisposable([] {});
        }
        int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        std::weak_ptr<AsyncOperation> weak = shared_from_this();
        return MakeDisposable([weak, id] {
            if (auto self = weak.lock()) {
                std::erase_if(self->handlers_, [id](auto& h) { return h.first == id; });
            }
        });
    }

    void SetProgress(float progress) { progress_ = progress; }
    void Finish() {
        if (done_) return;
        done_ = true;
        progress_ = 1.0f;
        auto handlers = std::move(handlers_);
        handlers_.clear();
        for (auto& [id, handler] : handlers) handler(*this);
    }

private:
    float progress_ = 0.0f;
    bool done_ = false;
    int nextId_ = 1;
    std::vector<std::pair<int, std::function<void(AsyncOperation&)>>> handlers_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace quillon::platform
