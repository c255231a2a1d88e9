/* The sample server: answers every request of the service with its own
 * bytes in its own format, on as many threads as asked, each thread a
 * server connection of its own with one unit of work per request; a
 * datagram is taken and counts as served, unanswered.
 *   pyl_sample_server [-t threads] [-n total] [-e element] [-f format] [-x]
 *                     [-b backouts]
 * -f: the format every request must arrive in (one in another format is a
 * failure, answered all the same); -x: print the first request as it
 * arrived; -b: a request backed out that many times (default 3) is not
 * answered again but sent on to the exception service (PYLEMS or the
 * node's) and taken, and counts as failed: a request whose answer cannot
 * be made never loops. It stops after `total` requests (0: never), or on
 * SIGTERM, SIGINT or SIGHUP, and prints how many it served and how many failed.
 * A get that fails is tried again after a pause of 0.5 s, doubling while
 * the gets go on failing for a broker, directory or queue that is down, at
 * most 8 s; a stop ends the pause.
 * Exit status 0 when no step failed; an answer that finds no queue, its
 * client having gone, is no failure ("client gone"). */
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "pyl/pyl_own_options.h"
#include "sample_common.h"

#define MAX_THREADS 64
/* A get waits this long at most; a stop cancels it (pylCancelWaits). */
#define GET_WAIT_MILLIS 60000
/* The pause after a failed get, before the next try; it doubles while the
 * gets go on failing for something that is down (a broker, the directory,
 * the queue), up to the longest, so that a long outage neither wakes the
 * server nor fills its output many times a second, and a broker that is
 * back is still found within seconds. A request that fails its get (one
 * that cannot be converted) pauses the shortest: the next may be sound. */
#define FAILURE_PAUSE_MILLIS 500
#define LONGEST_FAILURE_PAUSE_MILLIS 8000
/* Room for the sample client's largest request (32 KB) and its trailers;
 * a larger one arrives in a library buffer. A get clears the buffer behind
 * the message, so a buffer much larger than the messages costs every get:
 * each get offers the last request's length and TRAILER_ROOM more, at most
 * all of it. */
#define BUFFER_BYTES (64u * 1024)
#define TRAILER_ROOM (8u * 1024)
/* How much of the first request -x prints. */
#define SHOWN_BYTES 2048

static const char* expected_format;
static int show_first;
static const char* element = "DEMOSERVER";
static long total;
static long backout_limit = 3;
/* Set by the stop signals and by a thread that cannot serve, read by every
 * thread: an atomic, lock-free and so safe in a signal handler. */
static atomic_int stopping;
/* Written once by a stop: every thread's pause watches it, as a signal
 * interrupts the sleep of one thread only. */
static int stop_pipe[2] = {-1, -1};
static pthread_mutex_t count_lock = PTHREAD_MUTEX_INITIALIZER;
static long served;
static int failures;
static pthread_cond_t opened_signal = PTHREAD_COND_INITIALIZER;
static int opened;

/* Counts a thread whose connection is open (or failed to open). */
/* Threads whose connection opened, of those that answered. */
static int connected;

static void announce_opened(int connection) {
  pthread_mutex_lock(&count_lock);
  ++opened;
  connected += connection;
  pthread_cond_signal(&opened_signal);
  pthread_mutex_unlock(&count_lock);
}

/* Every thread stops: a waiting get ends at once. Async-signal-safe. */
static void stop_serving(void) {
  const char stop = 1;
  atomic_store(&stopping, 1);
  pylCancelWaits();
  if (stop_pipe[1] >= 0 && write(stop_pipe[1], &stop, 1) < 0) {
    /* Full or closed: a stop was told already. */
  }
}

static void on_stop_signal(int signal_number) {
  (void)signal_number;
  stop_serving();
}

/* Claims one of the `total` requests; with no total every request counts. */
static int claim(void) {
  int claimed;
  pthread_mutex_lock(&count_lock);
  claimed = total == 0 || served < total;
  if (claimed) ++served;
  pthread_mutex_unlock(&count_lock);
  return claimed;
}

static void unclaim(void) {
  pthread_mutex_lock(&count_lock);
  --served;
  pthread_mutex_unlock(&count_lock);
}

static void note_failure_quietly(void) {
  pthread_mutex_lock(&count_lock);
  ++failures;
  pthread_mutex_unlock(&count_lock);
}

static void note_failure(const char* step) {
  sample_report_failure(step);
  note_failure_quietly();
}

/* Whether the last call's answer found no queue: deleted (return code 30,
 * also what the broker exit's commit says of an answer that found none) or
 * unknown (77), itself or, when the error profile passed the answer on as
 * an exception message (warning 26), as the failure behind that. The
 * client that asked has gone, and its reply queue with it. */
static int no_queue(uint32_t code) {
  return code == PYLRC_Q_DELETED || code == PYLRC_UNKNOWN_OBJECT;
}

static int answer_found_no_queue(void) {
  PYLERROR error;
  memset(&error, 0, sizeof error);
  pylGetLastError(&error);
  if (no_queue(error.Main.ReturnCode)) return 1;
  return error.Main.ReturnCode == PYLRC_MESSAGE_SUPPRESSED && (error.Status & PYLERRSTAT_SUB) &&
         no_queue(error.Sub.ReturnCode);
}

/* No failure of the server's: the request is taken and the answer
 * dropped. */
static void note_client_gone(void) {
  char text[512];
  sample_last_error_text(text, sizeof text);
  pthread_mutex_lock(&count_lock);
  printf("client gone: %s\n", text);
  fflush(stdout);
  pthread_mutex_unlock(&count_lock);
}

/* Prints the request once: its format and its bytes as text (other bytes
 * as \xNN). */
static void show_once(const PYLMSG* request) {
  static int shown;
  const unsigned char* data = (const unsigned char*)request->MsgBuffer.pBuffer;
  int32_t i;
  /* Set before the threads start: most runs take no lock here. */
  if (!show_first) return;
  pthread_mutex_lock(&count_lock);
  if (!shown) {
    shown = 1;
    printf("the first request, as it arrived: format %s, %d bytes\n", request->FormatName,
           request->MsgLen);
    for (i = 0; i < request->MsgLen && i < SHOWN_BYTES; ++i) {
      if (data[i] == '\n' || (data[i] >= 0x20 && data[i] < 0x7F))
        putchar(data[i]);
      else
        printf("\\x%02x", data[i]);
    }
    /* A request longer than what is shown ends its line too. */
    if (i > 0 && data[i - 1] != '\n') putchar('\n');
    fflush(stdout);
  }
  pthread_mutex_unlock(&count_lock);
}

/* A request that has come back too often goes to the exception service
 * instead of its answer, and leaves the queue with the commit. */
static void send_on_as_exception(HPYL server, PYLMSG* request, HTHEME* theme) {
  PYLEXCEPTION exception;
  PYLPUTOPT options;
  memset(&exception, 0, sizeof exception);
  exception.Signature = PYLEXCEPTION_SIGNATURE;
  exception.Version = PYLEXCEPTION_VERSION_2;
  sample_put_options(&options, "");
  options.Options = PYLPOPT_EXCVELADATA | PYLPOPT_EXCTIMESTAMP;
  pthread_mutex_lock(&count_lock);
  printf("request backed out %d times: sent on as an exception message\n",
         (int)request->BackoutCount);
  fflush(stdout);
  pthread_mutex_unlock(&count_lock);
  note_failure_quietly();
  /* Taken even when it cannot be sent on (no exception service): backed
   * out, it would only come back to fail again, for ever. Its failure is
   * in the output. */
  if (!pylPutException(server, NULL, request, &exception, &options, NULL, theme))
    note_failure("put exception");
  if (!sample_commit(server)) note_failure("server commit");
}

/* Sleeps `millis`, less when a stop comes. */
static void pause_millis(long millis) {
  struct timespec now;
  struct timespec end;
  clock_gettime(CLOCK_MONOTONIC, &end);
  end.tv_sec += millis / 1000;
  end.tv_nsec += (millis % 1000) * 1000000L;
  if (end.tv_nsec >= 1000000000L) {
    ++end.tv_sec;
    end.tv_nsec -= 1000000000L;
  }
  while (!atomic_load(&stopping)) {
    struct pollfd stop = {stop_pipe[0], POLLIN, 0};
    long left;
    clock_gettime(CLOCK_MONOTONIC, &now);
    left = (long)(end.tv_sec - now.tv_sec) * 1000 + (end.tv_nsec - now.tv_nsec) / 1000000L;
    if (left <= 0 || poll(&stop, 1, (int)left) > 0) return;
  }
}

static int tells_outage(uint32_t code) {
  return code == PYLRC_TRANSPORT_UNAVAILABLE || code == PYLRC_HANDLE_BROKEN ||
         code == PYLRC_Q_DELETED || code == PYLRC_DIRECTORY_UNAVAILABLE ||
         code == PYLRC_LDAP_CONNECTION_LOST;
}

static long next_failure_pause(uint32_t code, long pause) {
  if (pause <= 0 || !tells_outage(code)) return FAILURE_PAUSE_MILLIS;
  return pause >= LONGEST_FAILURE_PAUSE_MILLIS / 2 ? LONGEST_FAILURE_PAUSE_MILLIS : pause * 2;
}

/* What the next get offers of the buffer after a request of `length`. */
static uint32_t room_after(int32_t length) {
  const uint32_t wanted = (uint32_t)length + TRAILER_ROOM;
  return length < 0 || wanted > BUFFER_BYTES ? BUFFER_BYTES : wanted;
}

/* Gets one request into as much of the buffer as `offered` says and
 * answers it; 0 when nothing came within the poll. `pause` is the thread's
 * last pause after a failed get, 0 after a get that did not fail. */
static int answer_one(HPYL server, char* buffer, uint32_t* offered, long* pause) {
  PYLMSG request;
  PYLMSG response;
  PYLGETOPT options;
  HTHEME theme = 0;
  sample_message(&request, PYL_FROM_PROFILE);
  sample_set_data(&request, buffer, *offered);
  request.MsgLen = 0;
  /* The library sets the type from the trailer; a message without one
   * stays a request. */
  request.MsgType = PYLMSGTYPE_REQUEST;
  sample_get_options(&options, PYLGOPT_AUTOALLOC | PYLGOPT_CANCELWAIT, GET_WAIT_MILLIS);
  if (!pylGetRequest(server, &request, &options, NULL, &theme)) {
    /* A get that fails (a transport that cannot be reached, a queue
     * deleted) fails at once: trying again at once would spin, and trace
     * every try, until it is mended. */
    const uint32_t code = sample_last_return_code();
    /* A stop cancels the wait: no failure. */
    if (code != PYLRC_NO_MSG_AVAILABLE && code != PYLRC_WAIT_CANCELLED) {
      note_failure("get request");
      *pause = next_failure_pause(code, *pause);
      pause_millis(*pause);
    } else {
      *pause = 0;
    }
    return -1;
  }
  *pause = 0;
  *offered = room_after(request.MsgLen);
  show_once(&request);
  if (expected_format && strcmp(request.FormatName, expected_format) != 0) {
    fprintf(stderr, "a request arrived in format %s, not %s\n", request.FormatName,
            expected_format);
    note_failure_quietly();
  }
  /* A datagram wants no answer: taking it serves it. */
  if (request.MsgType == PYLMSGTYPE_DATAGRAM) {
    if (!sample_commit(server)) note_failure("server commit");
    if (request.MsgBuffer.pBuffer != buffer) pylFreeBuffer(server, &request.MsgBuffer);
    return 1;
  }
  if (backout_limit > 0 && request.BackoutCount >= backout_limit) {
    send_on_as_exception(server, &request, &theme);
    if (request.MsgBuffer.pBuffer != buffer) pylFreeBuffer(server, &request.MsgBuffer);
    return 1;
  }
  /* The answer keeps the request's persistence and format. */
  sample_message(&response, request.Persistence);
  memcpy(response.FormatName, request.FormatName, sizeof response.FormatName);
  sample_set_data(&response, request.MsgBuffer.pBuffer, (uint32_t)request.MsgLen);
  if (!pylPutResponse(server, &response, NULL, NULL, &theme)) {
    if (!answer_found_no_queue()) {
      note_failure("put response");
      /* The request goes back to its queue: left in the open unit, the
       * next commit (or the terminate's) would take it unanswered. */
      if (!sample_rollback(server)) note_failure("server rollback");
    } else {
      note_client_gone();
      if (!sample_commit(server)) note_failure("server commit");
    }
  } else if (!sample_commit(server)) {
    if (!answer_found_no_queue()) {
      note_failure("server commit");
    } else {
      note_client_gone();
      /* A queue manager that keeps the failed unit gets it back. */
      if (!sample_rollback(server)) note_failure("server rollback");
    }
  }
  if (request.MsgBuffer.pBuffer != buffer) pylFreeBuffer(server, &request.MsgBuffer);
  return 1;
}

static void* serve(void* unused) {
  PYLAPPDEF appDef;
  HPYL server = 0;
  char* buffer = malloc(BUFFER_BYTES);
  uint32_t offered = room_after(0);
  long pause = 0;
  (void)unused;
  if (!buffer) {
    note_failure("buffer");
    stop_serving();
    return NULL;
  }
  sample_appdef(&appDef, element);
  if (!pylServerInitialize(&appDef, &server)) {
    note_failure("server initialise");
    stop_serving();
    announce_opened(0);
    free(buffer);
    return NULL;
  }
  announce_opened(1);
  /* A claim that finds the total served ends the thread. */
  while (!atomic_load(&stopping)) {
    if (!claim()) break;
    if (answer_one(server, buffer, &offered, &pause) < 0) unclaim();
  }
  if (!pylTerminate(&server)) note_failure("server terminate");
  free(buffer);
  return NULL;
}

static void print_usage(FILE* out) {
  fprintf(out,
          "usage: pyl_sample_server [-t threads] [-n total] [-e element] [-f format] [-x] "
          "[-b backouts]\n");
}

static int usage(void) {
  print_usage(stderr);
  return 2;
}

int main(int argc, char** argv) {
  pthread_t threads[MAX_THREADS];
  struct sigaction action;
  long count = 1;
  int option;
  int started = 0;
  int t;
  if (sample_help_asked(argc, argv)) {
    print_usage(stdout);
    return 0;
  }
  if (sample_long_option_refused(argc, argv)) return usage();
  while ((option = getopt(argc, argv, "t:n:e:f:xb:")) != -1) {
    switch (option) {
      case 't':
        if (!sample_number_option(argv[0], 't', optarg, &count)) return usage();
        break;
      case 'n':
        if (!sample_number_option(argv[0], 'n', optarg, &total)) return usage();
        break;
      case 'e':
        element = optarg;
        break;
      case 'f':
        expected_format = optarg;
        break;
      case 'x':
        show_first = 1;
        break;
      case 'b':
        if (!sample_number_option(argv[0], 'b', optarg, &backout_limit)) return usage();
        break;
      default:
        return usage();
    }
  }
  if (count < 1 || count > MAX_THREADS || total < 0 || backout_limit < 0) return usage();

  if (pipe(stop_pipe) != 0) {
    perror("pipe");
    return 1;
  }
  for (t = 0; t < 2; ++t) {
    fcntl(stop_pipe[t], F_SETFD, FD_CLOEXEC);
    fcntl(stop_pipe[t], F_SETFL, O_NONBLOCK);
  }
  memset(&action, 0, sizeof action);
  action.sa_handler = on_stop_signal;
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGINT, &action, NULL);
  sigaction(SIGHUP, &action, NULL);

  for (t = 0; t < count; ++t)
    if (pthread_create(&threads[t], NULL, serve, NULL) == 0) ++started;
  /* "ready" once every connection is open, for those that opened: a client
   * started then finds the queue manager made. */
  pthread_mutex_lock(&count_lock);
  while (opened < started) pthread_cond_wait(&opened_signal, &count_lock);
  pthread_mutex_unlock(&count_lock);
  if (connected > 0) printf("server %s ready on %d threads\n", element, connected);
  fflush(stdout);
  for (t = 0; t < started; ++t) pthread_join(threads[t], NULL);
  printf("served %ld\n", served);
  printf("failed %d\n", failures);
  return failures || connected == 0 || started != count ? 1 : 0;
}
