#pragma once

#include "ComponentFixture.h"
#include "EventWait.h"
#include "MediaFiles.h"
#include "SystemModelParts.h"
#include "TestPositionSource.h"

#include "interactors/progress/VideoAttachmentInteractor.h"
#include "model/reply/ServerProjectComponentParamsData.h"
#include "storage/repositories/PositionRepository.h"
#include "viewmodels/components/BaseAttachmentComponentViewModel.h"
#include "viewmodels/components/GalleryComponentViewModel.h"
#include "viewmodels/components/VideoComponentViewModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <memory>

/**
 * The file components of question 101 of execution 5 built over the real interactors: the gallery
 * (31), the video (32) and the audio (33) component, with the system model for downloads and a
 * device position that the test delivers.
 */
struct AttachmentFixture : ComponentFixture
{
    SystemModelParts parts{client.repository.get(), settings(), &paths, geoManager.get()};
    VideoAttachmentInteractor video{&paths, attachments.get()};
    QPointer<TestPositionSource> source;
    std::unique_ptr<GeoManager> device;
    std::vector<std::unique_ptr<BaseComponentViewModel>> built;

    AttachmentFixture()
    {
        GeoManagerOptions options;
        options.sourceFactory = [this](QObject *parent) {
            source = new TestPositionSource(parent);
            return source.data();
        };
        options.cellDataDir = cellFolder.path();
        device = std::make_unique<GeoManager>(settings(), nullptr, options);
        *positions = PositionRepository(device.get());
    }

    /** Execution 5 with the three file components, their parameters given as the server sends them. */
    static ReserveData files(const QJsonObject &galleryParams = {}, const QJsonObject &audioParams = {},
                             bool galleryNeedsGeo = false, const QVector<double> &galleryPosition = {55.75, 37.61})
    {
        using namespace ExecutionFixture;
        ReserveData reserve = content();
        ComponentData gallery = component(31, ComponentType::Photo, 1, 101, 6);
        gallery.isNeedGeo = galleryNeedsGeo;
        gallery.coordinates = galleryPosition;
        ComponentData videoComponent = component(32, ComponentType::Video, 1, 101, 7);
        videoComponent.isRequired = true;
        reserve.components << gallery << videoComponent << component(33, ComponentType::Audio, 1, 101, 8);
        reserve.componentParams << params(31, galleryParams) << params(33, audioParams);
        return reserve;
    }

    static ComponentParamsData params(int componentId, const QJsonObject &json)
    {
        ServerProjectComponentParamsData server;
        server.questionComponentId = componentId;
        server.executionId = 5;
        server.params = ServerComponentParamsData::fromJson(json);
        return server.toComponentParamsData();
    }

    ComponentItem item(int componentId) { return *progressInteractor.getComponentItem(key(componentId)); }

    static QuestionPath path() { return QuestionPath(VertexKey(5, 0), VertexKey(1, 0), VertexKey(101, 0)); }

    /** The factory's view model of the component, as the components list would build it; the fixture owns it. */
    BaseAttachmentComponentViewModel *build(int componentId)
    {
        built.emplace_back(components.factory().create(item(componentId), path()));
        return qobject_cast<BaseAttachmentComponentViewModel *>(built.back().get());
    }

    /** The gallery component 31 on the device position this fixture delivers; the fixture owns it. */
    BaseAttachmentComponentViewModel *gallery()
    {
        const ComponentItem record = item(31);
        built.emplace_back(new GalleryComponentViewModel(
            record, path(), BaseAttachmentComponentViewModel::answerAttachmentIds(record), &progressInteractor,
            &stateManager, &components, device.get(), parts.systemModel.get()));
        return static_cast<BaseAttachmentComponentViewModel *>(built.back().get());
    }

    /** The video component 32 recording through this fixture's video use case; the fixture owns it. */
    BaseAttachmentComponentViewModel *videoComponent()
    {
        const ComponentItem record = item(32);
        built.emplace_back(new VideoComponentViewModel(record, path(),
                                                       BaseAttachmentComponentViewModel::answerAttachmentIds(record),
                                                       &progressInteractor, &stateManager, &video, &components,
                                                       parts.systemModel.get()));
        return static_cast<BaseAttachmentComponentViewModel *>(built.back().get());
    }

    /** A stored attachment row of the component, linked to its answer; gives its id. */
    int attach(int componentId, const ComponentType &type, const QString &fileUrl, const QString &serverUrl = {},
               bool uploaded = false)
    {
        AttachmentItem attachment;
        attachment.fileUrl = fileUrl;
        attachment.serverUrl = serverUrl;
        // The storage writes its uploaded column from this flag.
        attachment.fromServer = uploaded;
        attachment.type = type;
        attachment.executionId = 5;
        attachment.componentId = componentId;
        attachment.id = storage()->addFileAttachment(attachment);
        if (progressInteractor.addAttachment(key(componentId), attachment).isEmpty())
            return -1;
        return attachment.id;
    }

    /** The ids the stored answer of the component holds. */
    QList<int> storedIds(int componentId)
    {
        return BaseAttachmentComponentViewModel::answerAttachmentIds(item(componentId));
    }

    /**
     * Runs the execution's upload road as the sending does, to its end; the requests it made to the server,
     * or -1 when it failed or did not end.
     */
    int uploadRequests()
    {
        struct Outcome
        {
            bool finished = false;
            bool failed = false;
        };
        const auto outcome = std::make_shared<Outcome>();
        const int before = server().requestCount();
        progressInteractor.uploadAttachments(
            5, QString(), nullptr, [outcome] { outcome->finished = true; },
            [outcome](const QString &) { outcome->failed = true; });
        if (!QTest::qWaitFor([outcome] { return outcome->finished || outcome->failed; }, EventWait::limitMs))
            return -1;
        return outcome->finished ? server().requestCount() - before : -1;
    }

    /** A file in the component's own upload folder, as the camera or recorder would leave it. */
    QString mediaFile(int componentId, const ComponentType &type, const QString &extension)
    {
        return paths.componentAttachmentFilePath(key(componentId), true, type, extension);
    }
};
