// The tie between a model's boxes and a window's line edits. Every change of
// an edit, the operator's or another window's, goes to the model; the
// window's own copies from the model back into the edits go nowhere, so the
// model's chains run once, in the model.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace bv::ui {

template <class Box, std::size_t N> class BoxBinding {
public:
    // Edits of box `b` go to `changed` (the model's setText, then the
    // window's sync).
    void bind(QObject* context, Box b, QLineEdit* e,
              std::function<void(Box, const QString&)> changed) {
        edits_[index(b)] = e;
        QObject::connect(e, &QLineEdit::textChanged, context,
                         [this, b, changed = std::move(changed)](const QString& t) {
                             if (!copying_) changed(b, t);
                         });
    }

    QLineEdit* edit(Box b) const { return edits_[index(b)]; }
    // The box an edit shows, if it shows one.
    std::optional<Box> boxOf(const QObject* e) const {
        for (std::size_t i = 0; i < N; ++i)
            if (edits_[i] && edits_[i] == e) return static_cast<Box>(i);
        return std::nullopt;
    }

    // Copies the texts of `text(box)` into the edits that differ; `more`
    // runs inside the copy (the window's other controls).
    void copy(const std::function<QString(Box)>& text, const std::function<void()>& more = {}) {
        copying_ = true;
        for (std::size_t i = 0; i < N; ++i)
            if (QLineEdit* e = edits_[i]; e && e->text() != text(static_cast<Box>(i)))
                e->setText(text(static_cast<Box>(i)));
        if (more) more();
        copying_ = false;
    }
    bool copying() const { return copying_; }

private:
    static std::size_t index(Box b) { return static_cast<std::size_t>(b); }
    std::array<QLineEdit*, N> edits_{};
    bool copying_ = false;
};

} // namespace bv::ui
