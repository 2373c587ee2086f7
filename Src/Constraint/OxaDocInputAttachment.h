// Where a point monitor or an input-context reactor was attached: it is taken off the same
// document later, even when another document has become current meanwhile, and not at all
// once that document is closed.
#pragma once

class KoApDocument;
class KoEdInputContextReactor;
class KoEdInputPointManager;
class KoEdInputPointMonitor;

class OxaDocInputAttachment {
public:
    // To the current document; false when there is none or it is attached already.
    bool attach(KoEdInputPointMonitor* monitor);
    bool attach(KoEdInputContextReactor* reactor);
    // From the document it was attached to; false when it was not attached.
    bool detach(KoEdInputPointMonitor* monitor);
    bool detach(KoEdInputContextReactor* reactor);
    bool isAttached() const { return m_doc != nullptr; }
    // The input-point manager of the document attached to, while that document is open.
    KoEdInputPointManager* manager() const;

private:
    // The manager to detach from; the attachment is forgotten.
    KoEdInputPointManager* attachedManager();
    KoApDocument* m_doc = nullptr;
};
