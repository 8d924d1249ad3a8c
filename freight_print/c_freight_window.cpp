/*
 * Prints freight bills for a host that describes its window in a plain C structure.
 * printCFreightWindow checks the header, and print then builds a CFreightWindow whose queries,
 * printer and selection are filled from the description before the bill printer passed in runs on
 * it. Refusals are thrown as platform::Error; their text is also left in the host's message buffer
 * on the way out. The description is used by reference throughout, so the host must keep it and
 * its arrays valid until the call returns.
 */
#include "freight_print/c_freight_window.h"

#include "cargas/cargas.h"
#include "freight_print/bill_window_defaults.h"
#include "platform/core/errors.h"
#include "platform/print/document_file.h"
#include "platform/ui/print_presenter.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace freight_print {
namespace {

using platform::db::Query;

// No flattened remark needs more; a callback asking for more is taken as broken.
constexpr std::uint32_t kLargestRemark = 1u << 20;
constexpr std::uint32_t kMostCopies = 999;

// Marked noreturn so that functions may end in a refusal without returning a value.
[[noreturn]] void refuse(const QString &message) { throw platform::Error(message); }

// The header, checked before any other field is read.
const cargas_freight_window &acceptedHeader(const void *description)
{
    // The order matters: magic and version show that the layout is the expected one before the
    // size is compared. A larger size is accepted, a smaller one is not, because fields would then
    // be read past its end.
    if (!description)
        refuse(QStringLiteral("A janela de fretes não foi informada ao módulo."));
    const auto &window = *static_cast<const cargas_freight_window *>(description);
    if (window.magic != CARGAS_FREIGHT_WINDOW_MAGIC)
        refuse(QStringLiteral("A descrição da janela de fretes não foi reconhecida (número mágico 0x%1).")
                   .arg(window.magic, 8, 16, QLatin1Char('0')));
    if (window.version != CARGAS_FREIGHT_WINDOW_VERSION)
        refuse(QStringLiteral("A descrição da janela de fretes está na versão %1; o módulo lê a versão %2.")
                   .arg(window.version)
                   .arg(CARGAS_FREIGHT_WINDOW_VERSION));
    if (window.size < sizeof(cargas_freight_window))
        refuse(QStringLiteral("A descrição da janela de fretes tem %1 bytes; a versão %2 tem %3.")
                   .arg(window.size)
                   .arg(CARGAS_FREIGHT_WINDOW_VERSION)
                   .arg(sizeof(cargas_freight_window)));
    return window;
}

// A text of the host; `what` names it in the refusal. NULL reads as a null QString.
QString hostText(const char *text, const QString &what)
{
    if (!text)
        return {};
    // Stateless makes a character cut off at the end of the text an error instead of a state kept
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens on conversion to QString, so the type must be spelled out here; with
    // auto, hasError would be asked before anything was decoded.
    QString decoded = decoder(QByteArrayView(text));
    if (decoder.hasError())
        refuse(QStringLiteral("%1 não está em UTF-8.").arg(what));
    return decoded;
}

// NULL, empty and blank texts are all refused, but an accepted text is returned with its outer
// blanks untouched.
QString requiredText(const char *text, const QString &what)
{
    const QString decoded = hostText(text, what);
    if (decoded.trimmed().isEmpty())
        refuse(QStringLiteral("%1 não foi informado.").arg(what));
    return decoded;
}

void bindParameters(Query &bills, const cargas_freight_window &window)
{
    // A count of 0 needs no array, so NULL is accepted in that case.
    if (window.bill_list_parameter_count > 0 && !window.bill_list_parameters)
        refuse(QStringLiteral("A lista de conhecimentos tem %1 parâmetro(s), mas eles não foram informados.")
                   .arg(window.bill_list_parameter_count));
    for (std::uint32_t i = 0; i < window.bill_list_parameter_count; ++i) {
        const cargas_parameter &parameter = window.bill_list_parameters[i];
        // The message counts parameters from 1, while the array index starts at 0.
        const QString name = requiredText(parameter.name, QStringLiteral("O nome do parâmetro %1 da lista de conhecimentos").arg(i + 1));
        platform::db::Param &param = bills.paramByName(name);
        switch (parameter.type) {
        case CARGAS_PARAMETER_TEXT:
            // NULL binds a null value, whereas an empty text is still passed on as text.
            if (parameter.text)
                param.setText(hostText(parameter.text, QStringLiteral("O valor do parâmetro %1").arg(name)));
            else
                param.setNull();
            break;
        case CARGAS_PARAMETER_NUMBER: param.setFloat(parameter.number); break;
        // Dates travel in the same number field as numeric values and are bound as a DateTime
        // built from it.
        case CARGAS_PARAMETER_DATE: param.setDateTime(platform::DateTime(parameter.number)); break;
        default:
            refuse(QStringLiteral("O parâmetro %1 tem o tipo %2; os tipos são 1 (texto), 2 (número) e 3 (data).")
                       .arg(name)
                       .arg(parameter.type));
        }
    }
}

// The window the print driver sees: queries of its own on Data_Base, the host's selection and
// callbacks.
class CFreightWindow final : public TF_Fretes_CTRC {
public:
    // The base is constructed before the members, so its constructor may keep the reference to
    // selection_ but must not read rows from it yet.
    explicit CFreightWindow(const cargas_freight_window &description) : TF_Fretes_CTRC(selection_), description_(description) {}

    // Selects the rows at the host's positions, in list order; every position must be listed.
    void selectPositions()
    {
        const std::uint32_t count = description_.selected_count;
        if (count > 0 && !description_.selected_rows)
            refuse(QStringLiteral("%1 conhecimento(s) selecionado(s), mas as posições não foram informadas.").arg(count));
        // Sorting and removing duplicates turns 5, 2, 5 into 2, 5, so a bill named twice is
        // selected once and the rows follow the list, not the order of the host's array.
        std::vector<std::uint32_t> positions(description_.selected_rows, description_.selected_rows + count);
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        const auto listed = std::uint32_t(Q_Fretes.recordCount());
        // The positions are sorted, so checking the last one covers them all. With 3 rows listed,
        // position 2 passes and 3 is refused.
        if (!positions.empty() && positions.back() >= listed)
            refuse(QStringLiteral("A posição %1 selecionada não está na lista de conhecimentos, que tem %2 linha(s) "
                                  "(posições a partir de 0). Nada foi impresso.")
                       .arg(positions.back())
                       .arg(listed));
        selection_.rows.clear();
        // Bookmarks belong to the open list, so Q_Fretes must be open before this method is
        // called.
        for (const std::uint32_t position : positions)
            selection_.rows.push_back(Q_Fretes.bookmarkAt(int(position)));
    }

    // The callback is optional; without it a reload does nothing.
    void ReloadBillList() override
    {
        if (description_.reload_bill_list)
            description_.reload_bill_list(description_.context);
    }

    // Without a callback the module's own flattening is used. Otherwise the host writes into a
    // buffer and returns the length it needs, not counting the closing zero.
    QString FlattenLineBreaks(const QString &text) override
    {
        if (!description_.flatten_line_breaks)
            return flattenLineBreaks(text);
        const QByteArray original = text.toUtf8();
        // Room for a text as long as the original plus its closing zero, which is enough for a
        // routine that swaps each break for one blank.
        QByteArray flat(original.size() + 1, '\0');
        // A second call gets all the room the first one asked for.
        for (int call = 0; call < 2; ++call) {
            const std::uint32_t needed = description_.flatten_line_breaks(description_.context, original.constData(), flat.data(),
                                                                         std::uint32_t(flat.size()));
            // The length must be below the buffer size to leave room for the zero: 10 bytes fit a
            // buffer of 11, while a needed length of 11 leads to a second call with 12.
            if (needed < std::uint32_t(flat.size()))
                return hostText(flat.left(needed).constData(), QStringLiteral("O texto devolvido pela rotina de quebras de linha"));
            // Stops before allocating a buffer of that size; the refusal after the loop then
            // reports it, as it does when the second call still asks for more.
            if (needed >= kLargestRemark)
                break;
            flat = QByteArray(qsizetype(needed) + 1, '\0');
        }
        refuse(QStringLiteral("A rotina de quebras de linha do sistema não devolveu o texto no espaço que pediu."));
    }

private:
    struct Selection final : platform::db::RowSelection {
        std::vector<Query::Bookmark> rows;
        std::vector<Query::Bookmark> selectedRows() const override { return rows; }
    };
    Selection selection_;
    // Held by reference, so the description must outlive the window.
    const cargas_freight_window &description_;
};

// The printer as the host's window designs it, with the host's printer, copies and preview.
void setUpPrinter(platform::print::TextPrinter &printer, const cargas_freight_window &description)
{
    // The design comes first because the lines below override its printer name, model, copies and
    // preview.
    applyBillPrinterDesign(printer);
    printer.printerName = hostText(description.printer_name, QStringLiteral("O nome da impressora"));
    printer.printerModel = description.text_mode ? platform::print::PrinterModel::TextMode : platform::print::PrinterModel::Graphics;
    if (description.copies > kMostCopies)
        refuse(QStringLiteral("O número de cópias deve estar entre 1 e %1, não %2.").arg(kMostCopies).arg(description.copies));
    // 0 stands for a number the host did not set and gives one copy.
    printer.copies = description.copies == 0 ? 1 : int(description.copies);
    printer.OpcoesPreview.Preview = description.preview != 0;
}

std::unique_ptr<platform::print::DocumentOutput> chosenOutput(const cargas_freight_window &description, QWidget *dialogParent)
{
    // NULL selects the presenter with its dialogs. A text that is present but blank is refused
    // instead of falling back to it.
    if (!description.output_file)
        return std::make_unique<platform::ui::PrintPresenter>(dialogParent);
    const QString file = requiredText(description.output_file, QStringLiteral("O arquivo de saída"));
    if (!platform::print::documentFileKind(file))
        refuse(QStringLiteral("O arquivo de saída deve ser .prn, .txt ou .pdf, não %1.").arg(file));
    return std::make_unique<platform::print::DocumentFileOutput>(file);
}

// The statements are set before their parameters are bound, and the parameters before the list
// opens. Printer and output file are checked ahead of the opening, so a wrong setting is refused
// without running a query.
void print(const cargas_freight_window &description, BillsPrinter printBills, QWidget *dialogParent)
{
    CFreightWindow window(description);
    window.Q_Fretes.setSql(requiredText(description.bill_list_sql, QStringLiteral("O comando da lista de conhecimentos")));
    window.Q_PropriedadeRural.setSql(
        requiredText(description.rural_property_sql, QStringLiteral("O comando da propriedade rural")));
    setUpPrinter(window.RDprint1, description);
    const auto output = chosenOutput(description, dialogParent);
    // The printer gets a bare pointer; ownership stays with the local variable, which must live
    // until printBills has returned.
    window.RDprint1.setOutput(output.get());
    bindParameters(window.Q_Fretes, description);
    window.Q_Fretes.open();
    window.selectPositions();
    printBills(window);
}

// Writes `message` into the host's buffer, cut before a character that does not fit whole.
void leaveMessage(const cargas_freight_window &description, const QString &message)
{
    if (!description.error_message || description.error_message_size == 0)
        return;
    const QByteArray bytes = message.toUtf8();
    // One byte is kept back for the closing zero.
    qsizetype length = std::min<qsizetype>(bytes.size(), qsizetype(description.error_message_size) - 1);
    // Steps back while the first dropped byte continues a UTF-8 character. For "não" (4 bytes) and
    // a buffer of 3, the length starts at 2, falls in the middle of "ã" and drops to 1, leaving
    // "n".
    if (length < bytes.size())
        while (length > 0 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
            --length;
    std::copy_n(bytes.constData(), length, description.error_message);
    description.error_message[length] = '\0';
}

} // namespace

// Compares the pointer's own value with the magic number and does not read through it, so any
// argument may be passed.
bool marksCFreightWindow(void *argument)
{
    return reinterpret_cast<std::uintptr_t>(argument) == std::uintptr_t(CARGAS_FREIGHT_WINDOW_MAGIC);
}

void printCFreightWindow(const void *description, BillsPrinter printBills, QWidget *dialogParent)
{
    const cargas_freight_window &window = acceptedHeader(description);
    // Cleared only after the header is accepted, since the buffer fields are not to be read before
    // that. A text from an earlier call is thus not taken for a new one.
    leaveMessage(window, QString());
    try {
        print(window, printBills, dialogParent);
    } catch (const platform::Abort &) {
        // Handled ahead of the other two so that a cancel passes on with the message left empty.
        throw;
    } catch (const platform::Error &e) {
        leaveMessage(window, e.message());
        throw;
    } catch (const std::exception &e) {
        // what() is read in the local 8-bit encoding, and leaveMessage then writes it as UTF-8.
        leaveMessage(window, QString::fromLocal8Bit(e.what()));
        throw;
    }
}

} // namespace freight_print
