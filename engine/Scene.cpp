#include "engine/Scene.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {
Scene* g_current = nullptr;

// Records outlive scenes so that a stale TaskHandle never reads freed memory.
struct RecordPool {
    std::vector<std::unique_ptr<TaskRecord>> all;
    std::vector<TaskRecord*> free;
    TaskRecord* Acquire() {
        if (!free.empty()) {
            TaskRecord* r = free.back();
            free.pop_back();
            return r;
        }
        all.push_back(std::make_unique<TaskRecord>());
        return all.back().get();
    }
    // The record stays allocated and keeps its generation count, which FinishTask has raised, so a
    // handle made for the earlier task no longer matches it.
    void Release(TaskRecord* r) { free.push_back(r); }
};
RecordPool& pool() {
    static RecordPool p;
    return p;
}
// Slack for rounding in the summed frame times. A wait until 2.0 is due at 1.9999995, because
// 1.9999995 + 0.000001 reaches 2.0.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scene::Scene() {
    g_current = this;
}

Scene::~Scene() {
    // Tasks first: their frames may reference objects.
    for (auto* r : tasks_)
        if (!r->finished) {
            // FinishTask is called directly here, since StopTask would only mark a running task as
            // cancelled and wait for its step to end.
            r->running = false;
            FinishTask(r);
        }
    for (auto& o : objects_)
        for (auto& c : o->components_) {
            if (c->destroyed_ || o->template_) continue;
            c->destroyed_ = true;
            if (c->enabledNotified_) {
                c->enabledNotified_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
        }
    for (auto* r : tasks_) pool().Release(r);
    tasks_.clear();
    roots_.clear();
    objects_.clear();
    // A scene created later may have taken over as the current one, and it must stay so.
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::current() {
    return g_current;
}

GameObject* Scene::NewObject(std::string name, GameObject* parent, bool asTemplate) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name))));
    GameObject* o = objects_.back().get();
    o->creationOrder_ = ++nextObjectOrder_;
    // A child of a template is a template too, whatever the caller asked for, so inertness holds
    // for the whole tree.
    o->template_ = asTemplate || (parent && parent->template_);
    o->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(o);
    return o;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    GameObject* o = NewObject(std::move(name), parent, false);
    if (!o->template_) o->RefreshActiveRecursive();
    return o;
}

GameObject* Scene::CreateTemplate(std::string name) {
    return NewObject(std::move(name), nullptr, true);
}

GameObject* Scene::CloneTree(const GameObject& original, GameObject* parent) {
    GameObject* o = NewObject(original.name, parent, false);
    o->tag = original.tag;
    o->layer = original.layer;
    o->activeSelf_ = original.activeSelf_;
    o->transform_.localPosition = original.transform_.localPosition;
    o->transform_.localEulerAngles = original.transform_.localEulerAngles;
    o->transform_.localScale = original.transform_.localScale;
    o->components_.reserve(original.components_.size());
    o->children_.reserve(original.children_.size());
    for (auto& c : original.components_) {
        if (c->destroyed_) continue;
        auto copy = c->Clone();
        copy->owner_ = o;
        RegisterComponent(copy.get());
        o->components_.push_back(std::move(copy));
        ++o->componentsVersion_;
    }
    for (auto* ch : original.children_)
        if (!ch->destroyRequested_) CloneTree(*ch, o);
    return o;
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
    GameObject* root = CloneTree(original, parent);
    // The copy has no parent to add its placement, so the world values become its local ones. An
    // original at local x 3 under an unrotated, unscaled parent at x 10 gives a copy at x 13.
    if (!parent) {
        root->transform_.localPosition = original.transform_.position();
        root->transform_.localEulerAngles = original.transform_.eulerAngles();
        root->transform_.localScale = original.transform_.lossyScale();
    }
    root->RefreshActiveRecursive();
    return root;
}

void Scene::RegisterComponent(Component* c) {
    if (c->HasUpdate()) updateList_.push_back(c);
    AddToKinds(c);
}

// Components are numbered as they arrive, which is also their order on their
// object; with the object's creation number that is the order of a walk over
// the objects and their components.
void Scene::AddToKinds(Component* c) {
    c->order_ = ++nextOrder_;
    // Which kinds a class belongs to is asked of its first component only: a
    // failed cast searches the whole class hierarchy, for every kind.
    TypeKinds& type = typeKinds_[&typeid(*c)];
    // Resumes where the last component of this class stopped. If the class was tested against 2
    // kinds and there are now 5, only positions 2, 3 and 4 are cast. This relies on kinds_ growing
    // at the end only.
    for (; type.known < kinds_.size(); ++type.known)
        if (kinds_[type.known]->cast(c)) type.kinds.push_back(type.known);
    for (std::size_t k : type.kinds) {
        KindList& kind = *kinds_[k];
        KindEntry e{c, kind.cast(c), c->owner_->creationOrder_, c->order_};
        // A component added late to an old object breaks the order: one for object 3 arriving
        // after one for object 7 sorts before it. The sort itself waits until Entries is called.
        if (!kind.entries.empty() && e < kind.entries.back()) kind.sorted = false;
        kind.entries.push_back(e);
    }
}

const Scene::KindList& Scene::Kind(const std::type_info& type, void* (*cast)(Component*)) const {
    for (auto& kind : kinds_)
        if (kind->type == &type) return *kind;
    auto kind = std::make_unique<KindList>();
    kind->type = &type;
    kind->cast = cast;
    // The first request for a kind gathers the components that are already there. Later arrivals
    // come through AddToKinds, which notices the new kind by its position.
    for (auto& o : objects_) {
        if (o->template_ || !o->scene_) continue;
        for (auto& c : o->components_)
            if (!c->destroyed_)
                if (void* p = cast(c.get()))
                    kind->entries.push_back({c.get(), p, o->creationOrder_, c->order_});
    }
    kind->sorted = std::is_sorted(kind->entries.begin(), kind->entries.end());
    kinds_.push_back(std::move(kind));
    // Each KindList has its own allocation, so the returned reference survives the growth of
    // kinds_.
    return *kinds_.back();
}

const std::vector<Scene::KindEntry>& Scene::KindList::Entries() const {
    if (!sorted) {
        std::stable_sort(entries.begin(), entries.end());
        sorted = true;
    }
    return entries;
}

// Kind lists may still hold torn-down components until the next CompactLists, and components of
// templates as well, so each entry is checked when it is read.
bool Scene::Found(const KindEntry& e, bool includeInactive) {
    const Component* c = e.component;
    const GameObject* o = c->owner_;
    return !c->destroyed_ && !o->template_ && (includeInactive || o->activeInHierarchy_);
}

void Scene::Destroy(GameObject* object) {
    // Marking covers the children, so a later request for a child of a marked tree stops here and
    // is not queued.
    if (!object || object->destroyRequested_) return;
    // Asked for every destroyed chip: marks the tree without listing it.
    auto mark = [](auto& self, GameObject* o) -> void {
        o->destroyRequested_ = true;
        for (auto* c : o->children_) self(self, c);
    };
    mark(mark, object);
    destroyQueue_.push_back(object);
}

void Scene::Destroy(Component* component) {
    // A component can be queued twice before it ends; EndComponent then returns false for the
    // second entry.
    if (!component || component->destroyed_) return;
    componentDestroyQueue_.push_back(component);
}

void Scene::CollectTree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (auto* c : object->children_) CollectTree(c, out);
}

bool Scene::AnyTaskRunning(GameObject* object) const {
    for (auto* t : object->tasks_)
        if (t->running) return true;
    for (auto* c : object->children_)
        if (AnyTaskRunning(c)) return true;
    return false;
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    if (AnyTaskRunning(object)) {
        // Freeing a coroutine in the middle of its own step is not possible.
        Destroy(object);
        return;
    }
    object->destroyRequested_ = true;
    DestroyNow(object);
    // Called from a component's Start or Update: the loop over them still holds
    // the torn-down components, so they are freed at the end of the frame.
    if (walkingComponents_ > 0) return;
    CompactLists();
    std::erase_if(strippedObjects_, [](GameObject* o) { return o->scene_ == nullptr; });
    std::erase_if(objects_,
                  [](const std::unique_ptr<GameObject>& o) { return o->scene_ == nullptr; });
}

// Tears one tree down: tasks, disable and destroy hooks, links. The objects are
// freed by the caller once every list that points at them has been compacted.
void Scene::DestroyNow(GameObject* object) {
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (auto* o : tree) {
        o->destroyRequested_ = true;
        o->StopAllTasks();
    }
    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
    object->parent_ = nullptr;
    for (auto* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            EndComponent(o->components_[i].get());
        o->activeInHierarchy_ = false;
    }
    for (auto* o : tree) o->scene_ = nullptr;  // marks it for freeing
    updatesChanged_ = true;
    listsDirty_ = true;
}

bool Scene::EndComponent(Component* c) {
    if (c->destroyed_) return false;
    c->destroyed_ = true;
    if (c->owner_) ++c->owner_->componentsVersion_;
    if (c->owner_ && c->owner_->scene_) c->owner_->scene_->updatesChanged_ = true;
    MarkKindsToCompact(c);
    if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    return true;
}

void Scene::ProcessDestructions() {
    // Hooks may ask for more destructions; keep going until none are left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto* c : comps)
            if (EndComponent(c)) {
                listsDirty_ = true;
                strippedObjects_.push_back(c->owner_);
            }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto* o : objs)
            if (o->scene_) DestroyNow(o);
    }
    if (!listsDirty_) return;
    CompactLists();
    // Free components removed on their own; only their objects need looking at.
    for (GameObject* o : strippedObjects_)
        if (o->scene_)
            std::erase_if(o->components_,
                          [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    strippedObjects_.clear();
    std::erase_if(objects_,
                  [](const std::unique_ptr<GameObject>& o) { return o->scene_ == nullptr; });
    listsDirty_ = false;
}

// Only the kinds a destroyed component belonged to are compacted: the lists of
// the map's many renderers stay as they are when a chip goes.
void Scene::MarkKindsToCompact(Component* c) {
    auto type = typeKinds_.find(&typeid(*c));
    if (type == typeKinds_.end()) {
        for (auto& kind : kinds_) kind->holdsDestroyed = true;
        return;
    }
    for (std::size_t k : type->second.kinds) kinds_[k]->holdsDestroyed = true;
    // Kinds made after its class was last looked at may hold it too.
    for (std::size_t k = type->second.known; k < kinds_.size(); ++k)
        kinds_[k]->holdsDestroyed = true;
}

void Scene::CompactLists() {
    std::erase_if(updateList_, [](Component* c) { return c->destroyed_; });
    std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
    for (auto& kind : kinds_) {
        if (!kind->holdsDestroyed) continue;
        std::erase_if(kind->entries, [](const KindEntry& e) { return e.component->destroyed_; });
        kind->holdsDestroyed = false;
    }
}

// Runs the first step at once, before the caller has the handle. An invalid task, a null owner or
// an inactive owner gives an empty handle.
TaskHandle Scene::StartTask(GameObject* owner, FrameTask task) {
    if (!task.valid() || !owner) return {};
    if (!owner->activeInHierarchy_) {
        Log::Warning("a task cannot start on the inactive object \"" + owner->name + "\"");
        return {};
    }
    TaskRecord* r = pool().Acquire();
    r->root = task.release();
    r->leaf = r->root;
    r->root.promise().record = r;
    r->owner = owner;
    r->wait = WaitKind::NextFrame;
    r->running = r->cancelled = r->finished = false;
    owner->tasks_.push_back(r);
    tasks_.push_back(r);
    // Made before Step: if the task ends in its first step, FinishTask raises the generation and
    // this handle already counts as out of date.
    TaskHandle h(r, r->generation);
    Step(r);
    return h;
}

void Scene::Step(TaskRecord* r) {
    r->running = true;
    // Keeps RunTasks from stepping the task a second time in the frame in which it was started.
    r->lastFrame = Time::frameCount();
    r->leaf.resume();
    r->running = false;
    // The root decides whether the task is over; the leaf is only the coroutine to resume next.
    if (r->root.done() || r->cancelled) FinishTask(r);
}

void Scene::StopTask(TaskRecord* r) {
    if (!r || r->finished) return;
    if (r->running) {
        r->cancelled = true;  // freed when its current step reaches a wait
        return;
    }
    FinishTask(r);
}

void Scene::FinishTask(TaskRecord* r) {
    if (r->finished) return;
    // Marked as finished, and detached from its frame below, before the frame is destroyed. A
    // destructor in the frame that stops this same task then finds nothing left to do. The record
    // itself stays in tasks_ until RunTasks removes it.
    r->finished = true;
    ++r->generation;
    if (r->owner) {
        auto& list = r->owner->tasks_;
        list.erase(std::remove(list.begin(), list.end(), r), list.end());
        r->owner = nullptr;
    }
    FrameTask::Handle root = std::exchange(r->root, {});
    r->leaf = {};
    r->condition = nullptr;
    r->awaited = {};
    if (root) root.destroy();  // locals' destructors run here, children included
}

void Scene::RunTasks() {
    const std::int64_t frame = Time::frameCount();
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TaskRecord* r = tasks_[i];
        if (r->finished || r->lastFrame == frame) continue;
        bool ready = false;
        switch (r->wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameTime:
                ready = Time::time() + kTimeEpsilon >= r->until;
                break;
            case WaitKind::RealTime:
                ready = Time::unscaledTime() + kTimeEpsilon >= r->until;
                break;
            case WaitKind::Until:
                ready = r->condition && r->condition();
                break;
            case WaitKind::While:
                ready = !r->condition || !r->condition();
                break;
            case WaitKind::Task:
                ready = !r->awaited.running();
                break;
            case WaitKind::Poll:
                ready = r->poll(r->pollArg);
                break;
        }
        if (r->finished) continue;  // the condition itself may have stopped it
        if (ready) Step(r);
    }
    auto it = std::stable_partition(tasks_.begin(), tasks_.end(),
                                    [](TaskRecord* r) { return !r->finished; });
    for (auto j = it; j != tasks_.end(); ++j) pool().Release(*j);
    tasks_.erase(it, tasks_.end());
}

std::size_t Scene::taskCount() const {
    std::size_t n = 0;
    // Finished tasks can remain in the list until the next RunTasks, so they are not counted.
    for (auto* r : tasks_)
        if (!r->finished) ++n;
    return n;
}

GameObject* Scene::FindByName(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->template_ && o->scene_ && o->name == name) return o.get();
    return nullptr;
}

bool Scene::Updates(const Component* c) {
    return c->started_ && !c->destroyed_ && c->enabled_ && !c->idle_ &&
           c->owner_->activeInHierarchy_;
}

void Scene::Woken(Component* c) {
    // A walk over everything is due anyway, or it never left the list.
    if (updatesChanged_ || c->listed_ || !Updates(c)) return;
    auto at =
        std::upper_bound(live_.begin(), live_.end(), c->order_,
                         [](std::uint64_t order, const Component* l) { return order < l->order_; });
    const auto i = static_cast<std::size_t>(at - live_.begin());
    live_.insert(at, c);
    c->listed_ = true;
    // Woken by a later one in the middle of the walk: its turn this frame is past.
    if (walkAt_ != kNotWalking && i <= walkAt_) ++walkAt_;
}

// Every component that updates, in the order of its arrival, as it stands when
// its turn comes. Most frames change nothing, so those that updated last frame
// are walked (and those woken since, each in its place); once a frame's updates
// start or stop one, the rest of the walk asks every component after the last
// one visited, as they are now.
void Scene::WalkUpdates() {
    visited_ = 0;
    if (updatesChanged_) {
        visited_ = updateList_.size();
        // live_ may hold components freed since: only updateList_ is read.
        live_.clear();
        for (Component* c : updateList_) {
            c->listed_ = Updates(c);
            if (c->listed_) live_.push_back(c);
        }
        updatesChanged_ = false;
    }
    const std::size_t n = updateList_.size();
    std::uint64_t visited = 0;
    std::size_t idle = 0;
    for (walkAt_ = 0; walkAt_ < live_.size(); ++walkAt_) {
        if (updatesChanged_) {
            walkAt_ = kNotWalking;
            // By index: an update may add components, and the list may move.
            auto after = std::upper_bound(
                updateList_.begin(), updateList_.begin() + static_cast<std::ptrdiff_t>(n), visited,
                [](std::uint64_t order, const Component* c) { return order < c->order_; });
            auto j = static_cast<std::size_t>(after - updateList_.begin());
            visited_ += n - j;
            for (; j < n; ++j)
                if (Component* c = updateList_[j]; Updates(c)) c->Update();
            return;
        }
        Component* c = live_[walkAt_];
        visited = c->order_;
        ++visited_;
        if (c->idle_) {
            ++idle;
            continue;
        }
        c->Update();
    }
    walkAt_ = kNotWalking;
    // Idle ones stay listed until they are many, so one that rests a frame or
    // two between clips is not taken out and put back each time.
    if (idle > 16 && idle * 4 > live_.size())
        std::erase_if(live_, [](Component* c) {
            if (!c->idle_) return false;
            c->listed_ = false;
            return true;
        });
}

void Scene::Update(float realSeconds) {
    Time::Advance(realSeconds);

    ++walkingComponents_;
    const std::size_t starts = startQueue_.size();
    for (std::size_t i = 0; i < starts && i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        updatesChanged_ = true;
        c->Start();
    }
    startQueue_.erase(
        startQueue_.begin(),
        startQueue_.begin() + static_cast<std::ptrdiff_t>(std::min(starts, startQueue_.size())));

    WalkUpdates();
    --walkingComponents_;

    RunTasks();
    ProcessDestructions();
}

}  // namespace engine
