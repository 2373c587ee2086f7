// The associative framework's evaluation of actions (constraints, associative dimensions):
// callbacks that hear of every evaluation, whatever the drawing.
#pragma once

#include "KoStatus.h"

class KoDbAssocAction;
class KoDbObject;

class KoDbAssocEvaluationCallback {
public:
    virtual ~KoDbAssocEvaluationCallback() = default;
    virtual void beginActionEvaluation(KoDbAssocAction* /*action*/) {}
    virtual void endActionEvaluation(KoDbAssocAction* /*action*/) {}
    virtual void setActionEvaluationErrorStatus(KoDbAssocAction* /*action*/, Kova::ErrorStatus /*es*/,
                                                KoDbObject* /*object*/ = nullptr, void* /*data*/ = nullptr)
    {
    }
    virtual void beginActionEvaluationUsingObject(KoDbAssocAction* /*action*/, KoDbObject* /*object*/,
                                                  bool /*readOnly*/, bool /*writeOnly*/,
                                                  KoDbObject*& /*substitute*/)
    {
    }
    virtual void endActionEvaluationUsingObject(KoDbAssocAction* /*action*/, KoDbObject* /*object*/) {}
    virtual bool cancelActionEvaluation() { return false; }
};

class KoDbAssocManager {
public:
    // Callbacks run in ascending order; equal orders in the order they were added. A callback
    // added twice is kept once (its order is updated). Not owned.
    static void addGlobalEvaluationCallback(KoDbAssocEvaluationCallback* callback, int order);
    static void removeGlobalEvaluationCallback(KoDbAssocEvaluationCallback* callback);
    static bool hasGlobalEvaluationCallback(const KoDbAssocEvaluationCallback* callback);
    // The host's side: an action starts / ends its evaluation.
    static void fireBeginActionEvaluation(KoDbAssocAction* action);
    static void fireEndActionEvaluation(KoDbAssocAction* action);
};
