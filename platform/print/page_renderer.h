#pragma once
// The one painter of printed pages: preview, printer and PDF all draw through it. Each item is
// drawn in a fixed-pitch font at its own pitch, its first character at its grid column, so the
// painted page matches what a dot-matrix printer puts on the form.
#include "platform/print/print_document.h"

#include <QPageLayout>

class QPainter;

namespace platform::print {

// The paper of a document: its grid plus the margins, oriented as the setup says.
QPageLayout pageLayout(const PageSetup &setup);

class PageRenderer {
public:
    explicit PageRenderer(const PrintDocument &document) : document_(document) {}

    // Paints page `page` (1-based) with the paper's top-left corner at the painter's origin, at the
    // resolution of the painter's device. Paints no background. The document must outlive the
    // renderer.
    void paintPage(QPainter &painter, int page) const;

private:
    const PrintDocument &document_;
};

} // namespace platform::print
