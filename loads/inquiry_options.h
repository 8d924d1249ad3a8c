#pragma once
// What an installation adds to the shipped-loads inquiry (section [consulta] of its settings
// file). All off: the window as designed.

namespace loads {

struct InquiryOptions {
    // analise: the group-by box with group rows, the quick filters, the chart and the printout.
    bool analysis = false;
    // contagem: how many loads the open list holds (and shows, under quick filters), beside the
    // export button.
    bool loadCount = false;
    // rodape_percentuais: the weighted figure under "%Ocupação" and "% Frete s/ NF" (the analysis
    // needs it for its group rows and chart, so it brings it as well).
    bool percentFooters = false;
    // mover_colunas: the user may drag columns to another place.
    bool movableColumns = false;
    // layout_usuario: the grid's column order, widths, hidden columns and sort are kept per user
    // when the window closes and put back when it opens.
    bool userLayout = false;

    bool operator==(const InquiryOptions &) const = default;
};

} // namespace loads
