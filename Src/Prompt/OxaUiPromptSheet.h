// Several prompts run as one interaction. The command adds its prompts with the prompt that
// follows each after an accepted value, a cancel or an empty reply, and keyword transitions;
// go() focuses one prompt after another and moves the focus by each prompt's status until
// none is left. Subclasses steer through the handlers and see the drags of the drag-driven
// prompts they own. The sheet does not own its prompts.
#pragma once

#include "Prompt/OxaUiPrJigBase.h"
#include "ge/KoGeMatrix3d.h"

#include <cstdint>
#include <vector>

class OxaRegistryInfo;
class OxaUiPromptSheetImp;

class OXACORE_EXPORT OxaUiPromptSheet : public OxaUiPrJigBase {
public:
    // Where onTrace is called from.
    enum TracePosition : int {
        kTraceInit = 0,
        kTraceFinal = 1,
        kTraceStep = 2,
        kTraceOk = 3,
        kTraceCancel = 4,
        kTraceNone = 5,
        kTraceKeyWord = 6,
        kTraceChange = 7,
        kTraceUpdate = 8,
        kTraceDraw = 9,
    };
    // Prompt indexes (add order), the most recently focused last, each at most once.
    using PromptMemory = std::vector<std::uint16_t>;

    OxaUiPromptSheet();
    ~OxaUiPromptSheet() override;

    OxaUiPr::Status go() override;
    std::int8_t onChange(std::int8_t& veto) override;
    std::int8_t onUpdate() override;
    std::int8_t onDraw(OxaStreamKova* stream) override;

    virtual std::int8_t onInit();
    virtual std::int8_t onFinal();
    virtual std::int8_t onSetFocus(OxaUiPrompt* prompt);
    virtual std::int8_t onOk(OxaUiPrompt* prompt);
    virtual std::int8_t onCancel(OxaUiPrompt* prompt);
    virtual std::int8_t onNone(OxaUiPrompt* prompt);
    virtual std::int8_t onKeyWord(OxaUiPrompt* prompt);
    virtual std::int8_t onChange(OxaUiPrompt* prompt, std::int8_t& veto);
    virtual std::int8_t onUpdate(OxaUiPrompt* prompt);
    virtual std::int8_t onDraw(OxaUiPrompt* prompt, OxaStreamKova* stream);
    virtual void onTrace(int position);
    // Null: no memory. A subclass that keeps one owns it.
    virtual PromptMemory* promptMemoryMRU();
    virtual void getRegInfoSection(OxaRegistryInfo*& info, OxaRmCString& section) const;

    void addPrompt(OxaUiPrompt* prompt);
    void addPrompt(OxaUiPrompt* prompt, OxaUiPrompt* nextOnOk, OxaUiPrompt* nextOnCancel);
    void addPrompt(OxaUiPrompt* prompt, OxaUiPrompt* nextOnOk, OxaUiPrompt* nextOnCancel, OxaUiPrompt* nextOnNone);
    void addPromptProcedure(OxaUiPrompt* prompt);
    // From null: the transition applies whatever prompt has the focus.
    void addKeyWordDefaultTransition(const OxaRmCString& keyWord, OxaUiPrompt* from, OxaUiPrompt* to);
    void addKeyWordDefaultFocus(const OxaRmCString& keyWord, OxaUiPrompt* to);

    OxaUiPrompt* focus() const;
    OxaUiPrompt* nextFocus() const;
    // Null ends the sheet after the current step.
    void setNextFocus(OxaUiPrompt* prompt);
    // Takes the prompt as the next focus only when it was focused more recently than the
    // next focus now.
    void setNextFocusMRU(OxaUiPrompt* prompt);
    int promptIndex(const OxaUiPrompt* prompt) const;
    OxaUiPrompt* nextPrompt(const OxaUiPrompt* prompt) const;
    // Ends a sheet left running.
    void cleanup();
    bool isRunning() const;
    OxaUiPromptSheetImp* imp() const { return m_sheet; }

    int getRegistryInt(const wchar_t* valueName, int def) const;
    double getRegistryDouble(const wchar_t* valueName, double def) const;
    void writeRegistryInt(const wchar_t* valueName, int value) const;
    void writeRegistryDouble(const wchar_t* valueName, double value) const;

    // Marks drawn in the stream's current transformation, at z = 0.
    static int iconSize() { return 20; }
    static void drawLine(OxaStreamKova* stream, double x1, double y1, double x2, double y2);
    static void drawCircle(OxaStreamKova* stream, double size);
    static void drawCross(OxaStreamKova* stream, double size);
    static void drawArrow(OxaStreamKova* stream, double size);
    // Pushes the matrix that faces the viewer at the point, scaled; the caller pops it.
    static Kova::ErrorStatus pushDcsToWcsMatrix(OxaStreamKova* stream, const KoGePoint3d& point, double scale);

protected:
    void init();
    void final();
    int step();
    void transaction(int status);
    void setFocus(OxaUiPrompt* prompt);

    OxaUiPromptSheetImp* m_sheet;
    int m_status = 0;
};

// The coordinate system at the point whose axes are those of the screen of the current view.
OXACORE_EXPORT void getDcsToWcsOriginMatrix(KoGeMatrix3d& matrix, const KoGePoint3d& point);
