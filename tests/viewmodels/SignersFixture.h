#pragma once

#include "RequireWritten.h"
#include "SignedInInspector.h"
#include "TaskCardFixture.h"

#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "storage/database/CacheTableStatements.h"
#include "storage/repositories/ProfileRepository.h"
#include "viewmodels/progress/EDSViewModel.h"

/**
 * The signers dialog over the real signing use cases: the task card's surroundings, the signed-in
 * inspector "Иванов Иван Иванович" (settings group "agent", identity 100), execution 5 and the
 * activity appeal "A-1" for signers to be stored with.
 */
struct SignersFixture : TaskCardFixture
{
    ProfileRepository profiles{&facade->database};
    DocumentsEDSignatureInteractor signing{client.repository.get(), storage(), settings(), &profiles};
    EDSViewModel eds{&signing, &info};

    SignersFixture()
    {
        signInInspector(settings());
        REQUIRE_WRITTEN(storage()->saveReserveData(ExecutionFixture::twoChains(5)));
        DatabaseFixture::exec(CacheTableStatements::activitydbitem);
        DatabaseFixture::exec(QStringLiteral("INSERT INTO activitydbitem (vaskId) VALUES ('A-1')"));
    }

    /** A stored signer of execution 5 as the dialog would have stored it. */
    void storeSigner(int series, int number, int esiaOid, const QString &name, int status, int searchRequestId,
                     bool addedManually = false)
    {
        signing.addSigner(5, QString(), DocumentSignerItem(series, number, esiaOid, name,
                                                           QStringLiteral("sigContractUkep"), false, status,
                                                           QString(), searchRequestId, addedManually));
    }
};
